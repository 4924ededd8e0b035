#pragma once
// One device that keeps a folder in step with the server through vdirsyncer: a
// home of its own holding the README's configuration (only the server's URL and
// user filled in), the folder that configuration names, and a stand-in
// secret-tool that answers the password and notes how it was asked. Pelmora's
// computer is one such device; a "phone" is another, paired with the same
// address book.

#include "readmesync.h"
#include "toolprocess.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace synctest {

class CardDavServer;

class SyncDevice final {
public:
    static constexpr int kDefaultTimeoutMs = 60000;

    SyncDevice(const QString& home, const ReadmeSync& readme, const CardDavServer& server);

    const QString& Error() const { return m_error; }
    // The folder the configuration pairs with the server.
    const QString& Folder() const { return m_folder; }

    // `vdirsyncer discover` and the service's `vdirsyncer sync` for the README's pair.
    bool Discover();
    bool Sync(int timeoutMs = kDefaultTimeoutMs);
    const ToolRun& LastRun() const { return m_runs.back(); }
    // Every run so far, for a failure message.
    QString Transcript() const;

    // The arguments of each call of the stand-in secret-tool.
    QStringList KeyringCalls() const;
    // What the stand-in answers.
    static QString Password() { return QStringLiteral("keyring-password-7Qx"); }

private:
    bool Run(const QStringList& command, int timeoutMs);

    QString m_home;
    QString m_folder;
    QString m_pair;
    QStringList m_syncCommand;
    QProcessEnvironment m_environment;
    std::vector<ToolRun> m_runs;
    QString m_error;
};

} // namespace synctest
