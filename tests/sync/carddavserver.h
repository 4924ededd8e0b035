#pragma once
// A CardDAV server of the test's own: radicale on a loopback port the system
// picks, its storage and log in a folder of the test, no authentication (any
// password is taken) and no web interface, with one empty address book made
// through CardDAV's extended MKCOL. It dies with the test.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <optional>

namespace synctest {

class CardDavServer final {
public:
    // Starts the server with its files under dir; Error() says when it could not.
    explicit CardDavServer(const QString& dir);
    ~CardDavServer();
    CardDavServer(const CardDavServer&) = delete;
    CardDavServer& operator=(const CardDavServer&) = delete;

    const QString& Error() const { return m_error; }
    QString User() const { return QStringLiteral("bob"); }
    QString AddressBookUrl() const;

    // Every card of the address book, as one vCard text; nothing when the server
    // did not answer with success.
    std::optional<QByteArray> Cards();

    // What the server logged, for a failure message.
    QString Log() const;

private:
    bool WaitUntilListening();
    bool MakeAddressBook();

    QString m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

} // namespace synctest
