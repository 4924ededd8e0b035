/*
 * Runs a radicale process for a test and talks to it over HTTP. The constructor does everything in
 * order: it starts the process with its output going to a log file, polls that log until the port
 * and the ready message appear, then creates the address book with MKCOL. Each step depends on the
 * one before, since the address book's URL is useless until m_port is known. A failure ends the
 * sequence and leaves its reason in m_error instead of throwing.
 */
#include "carddavserver.h"

#include "toolprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <memory>

namespace synctest {
namespace {

constexpr int kStartTimeoutMs = 30000;
constexpr int kRequestTimeoutMs = 30000;

struct HttpReply {
    int status = 0; // 0: no answer
    QByteArray body;
    QString error;
};

// Sends one request and blocks in a local event loop until it finishes. The reply is declared
// after the manager and so is destroyed first, before the manager could delete it as its child.
HttpReply Request(const QString& url, const QByteArray& verb, const QString& user, const QByteArray& body = {})
{
    QNetworkAccessManager network;
    // A proxy set up on the machine must not get requests meant for the loopback address.
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(kRequestTimeoutMs);
    // The credentials go out with the first request instead of waiting for the server to ask for
    // them.
    request.setRawHeader("Authorization", "Basic " + (user.toUtf8() + ":any").toBase64());
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    HttpReply result;
    // Without an HTTP answer the attribute is invalid and converts to 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.error = reply->errorString();
    return result;
}

} // namespace

CardDavServer::CardDavServer(const QString& dir) : m_dir(dir)
{
    QDir().mkpath(m_dir + QStringLiteral("/home"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A user's own radicale configuration must not reach the test's server.
    environment.insert(QStringLiteral("HOME"), m_dir + QStringLiteral("/home"));
    // These two can name a configuration independently of HOME, so redirecting HOME alone would
    // not be enough.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("RADICALE_CONFIG"));
    m_process.setProcessEnvironment(environment);
    // Both output channels end up in the one file that WaitUntilListening searches.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_dir + QStringLiteral("/radicale.log"));
    m_process.setStandardInputFile(QProcess::nullDevice());
    KillWithTest(m_process);
    // Port 0 lets the system pick a free port, so servers running side by side do not collide. The
    // actual number is known only from the log.
    m_process.start(QString::fromLatin1(kSystemPython),
                    {QStringLiteral("-m"), QStringLiteral("radicale"),
                     // No configuration file: only what is given here.
                     QStringLiteral("--config"), QString(),
                     QStringLiteral("--server-hosts"), QStringLiteral("127.0.0.1:0"),
                     QStringLiteral("--auth-type"), QStringLiteral("none"),
                     QStringLiteral("--web-type"), QStringLiteral("none"),
                     QStringLiteral("--storage-filesystem-folder"), m_dir + QStringLiteral("/storage"),
                     QStringLiteral("--logging-level"), QStringLiteral("info")});
    if (!m_process.waitForStarted(kStartTimeoutMs))
        m_error = QStringLiteral("radicale did not start: %1").arg(m_process.errorString());
    else if (WaitUntilListening())
        MakeAddressBook();
}

CardDavServer::~CardDavServer()
{
    // Waiting after the kill lets the process end before the test removes the folder it writes to.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString CardDavServer::AddressBookUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/%2/contacts/").arg(m_port).arg(User());
}

bool CardDavServer::WaitUntilListening()
{
    // radicale says where it listens, then that it is ready.
    static const QRegularExpression listening(QStringLiteral("Listening on '\\[?127\\.0\\.0\\.1\\]?:(\\d+)'"));
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        const QString log = Log();
        // The pattern includes the closing quote, so a port number only partly written to the log
        // is not taken; the next round reads the whole log again.
        const QRegularExpressionMatch match = listening.match(log);
        if (match.hasMatch() && log.contains(QLatin1String("server ready"))) {
            m_port = match.captured(1).toInt();
            return true;
        }
        // This wait is also the pause between polls: it returns true as soon as the process ends,
        // otherwise after 50 ms.
        if (m_process.waitForFinished(50)) {
            m_error = QStringLiteral("radicale ended before it was ready");
            return false;
        }
    }
    m_error = QStringLiteral("radicale was not ready within %1 s").arg(kStartTimeoutMs / 1000);
    return false;
}

bool CardDavServer::MakeAddressBook()
{
    static const QByteArray kMakeAddressBook = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<D:mkcol xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
        "<D:set><D:prop>"
        "<D:resourcetype><D:collection/><C:addressbook/></D:resourcetype>"
        "<D:displayname>Contacts</D:displayname>"
        "</D:prop></D:set></D:mkcol>");
    const HttpReply reply = Request(AddressBookUrl(), "MKCOL", User(), kMakeAddressBook);
    // Only 201 (Created) counts. m_error is still empty on entry, because this runs only after a
    // successful wait, so the return value reflects this request alone.
    if (reply.status != 201)
        m_error = QStringLiteral("MKCOL %1 answered %2 (%3): %4")
                      .arg(AddressBookUrl())
                      .arg(reply.status)
                      .arg(reply.error, QString::fromUtf8(reply.body));
    return m_error.isEmpty();
}

std::optional<QByteArray> CardDavServer::Cards()
{
    HttpReply reply = Request(AddressBookUrl(), "GET", User());
    if (reply.status != 200)
        return std::nullopt;
    // A member of a local object is not moved implicitly on return, so the move saves a copy.
    return std::move(reply.body);
}

// Before the log exists this yields an empty text, which the polling loop treats as not ready yet.
QString CardDavServer::Log() const
{
    QFile file(m_dir + QStringLiteral("/radicale.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace synctest
