#pragma once
// The README's section on syncing with a CardDAV server, read the way a user
// copies from it: the vdirsyncer configuration, the keyring command and the
// systemd units. The end-to-end tests run exactly these, with only the server's
// URL and user name filled in, so the instructions cannot drift from what works.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace synctest {

struct ReadmeSync {
    QString error; // what the section lacks; empty when everything below was found

    QString vdirsyncerConfig;       // as written, with its placeholders
    QStringList keyringAttributes;  // `secret-tool store`'s attribute pairs
    std::vector<std::pair<QString, QString>> units; // file name, text

    // Reads the README of the source tree.
    static ReadmeSync Load();

    // The configuration with the CardDAV storage's url and username replaced.
    QString ConfigFor(const QString& url, const QString& user) const;
    // The name of the configuration's only pair.
    QString PairName() const;
    // The folder storage's path, with "~/" taken as home.
    QString FolderPath(const QString& home) const;
    // The service unit's command line, split at spaces.
    QStringList ServiceCommand() const;
};

} // namespace synctest
