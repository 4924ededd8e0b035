/*
 * Settles which process is the primary for a data file through a Unix domain socket whose path is
 * derived from that file. TryBecomePrimary tries to listen on the path and, when it is taken,
 * connects to it; a connection that succeeds means another process is already listening. In the
 * listening process a QSocketNotifier calls OnIncomingConnection from the event loop, which turns
 * the waiting connections into one showRequested signal. m_listenFd, m_socketPath and m_notifier
 * are set together, and the destructor relies on that to undo them.
 */
#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A connection to the primary's socket is the request to show itself: nothing
// needs to be said on it. The socket lives in the user's 0700 runtime directory,
// is made 0600, and a connection from another user id is ignored.

namespace {

QString CanonicalPath(const QString& file)
{
    // canonicalFilePath() is empty for a file that does not exist yet, so the cleaned absolute
    // path stands in. For an existing file, symbolic links are resolved, and two routes to it give
    // one name.
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

std::optional<sockaddr_un> SocketAddress(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    // The >= keeps one byte for the terminating zero, which the zero-initialised structure
    // supplies: with a 108-byte sun_path, 107 bytes fit and 108 are refused.
    if (encoded.isEmpty() || static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return address;
}

// Connects to the primary at address: true when one is listening there.
bool AskPrimaryToShow(const sockaddr_un& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool IsSameUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    // The kernel reports the peer's user id, so the client cannot state a different one. A failed
    // query counts as another user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    // An instance that never listened leaves the socket file alone, because it may belong to the
    // primary.
    if (m_listenFd < 0)
        return;
    // The notifier goes first so that it never watches a closed descriptor.
    delete m_notifier;
    ::close(m_listenFd);
    QFile::remove(m_socketPath);
}

QString SingleInstance::ServerName(const QString& dataFile)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(CanonicalPath(dataFile).toUtf8());
    hash.addData(QByteArray::number(static_cast<qulonglong>(::getuid())));
    // 32 hex digits keep 128 bits of the hash and a short name, as the whole path has to fit in
    // sun_path.
    const QString name = QStringLiteral("pelmora-") + QString::fromLatin1(hash.result().toHex().left(32));
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + name;
}

bool SingleInstance::TryBecomePrimary(const QString& dataFile)
{
    if (m_listenFd >= 0)
        return true;
    const QString path = ServerName(dataFile);
    const std::optional<sockaddr_un> address = SocketAddress(path);
    if (!address)
        return true;
    if (Listen(path) != ListenResult::InUse)
        return true;
    if (AskPrimaryToShow(*address))
        return false;
    // Nobody answers: a socket left behind by an instance that was killed.
    QFile::remove(path);
    Listen(path);
    return true;
}

SingleInstance::ListenResult SingleInstance::Listen(const QString& path)
{
    const std::optional<sockaddr_un> address = SocketAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (!address || fd < 0)
        return ListenResult::Failed;
    // bind() creates the socket file and reports EADDRINUSE whenever the path exists, even with
    // nobody listening, which is why the caller then tries to connect.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // Saved first, since close() may overwrite errno.
        const int error = errno;
        ::close(fd);
        return error == EADDRINUSE ? ListenResult::InUse : ListenResult::Failed;
    }
    ::chmod(address->sun_path, S_IRUSR | S_IWUSR);
    if (::listen(fd, 8) != 0) {
        ::close(fd);
        // bind() has already made the file; left there, it would make the next start find the
        // address in use.
        QFile::remove(path);
        return ListenResult::Failed;
    }
    m_listenFd = fd;
    m_socketPath = path;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::OnIncomingConnection);
    return ListenResult::Listening;
}

void SingleInstance::OnIncomingConnection()
{
    bool asked = false;
    for (;;) {
        // The listening socket is non-blocking, so this fails once the queue is empty and ends the
        // loop instead of stalling the event loop.
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            break;
        asked = asked || IsSameUser(client);
        ::close(client);
    }
    if (asked)
        emit showRequested();
}
