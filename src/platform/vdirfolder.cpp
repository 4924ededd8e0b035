/*
 * Works on single files directly inside one folder through POSIX calls. A name given by a caller
 * must pass IsPlainName before NativePath joins it to the folder, and List holds the names it
 * finds to the stricter IsCardName. The object keeps just the path, in Qt and in native form, and
 * opens what it needs afresh in each call, so calls depend on each other only through the disk.
 * Failures come back as false or an empty optional, with the reason in the optional error text.
 * Write syncs a file's contents, while the folder entries are synced separately by Flush, so one
 * Flush can serve a whole batch of writes and removals.
 */
#include "platform/vdirfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// One signed 64-bit count, so times compare with a single ==: 2 s and 5 ns become 2000000005. The
// range reaches about 292 years either side of 1970.
std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// List and Stat both build entries here from a stat that does not follow links, so their results
// can be compared with SameFileState.
VdirFolder::Entry EntryOf(const QString& name, const struct stat& info)
{
    return {name, static_cast<std::int64_t>(info.st_size), static_cast<std::uint64_t>(info.st_ino),
            Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

// Closes a descriptor when it goes out of scope.
class Descriptor final {
public:
    // Takes ownership of fd. A negative value from a failed open is accepted; the caller checks
    // Get().
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same number twice, and the second close could hit a descriptor opened
    // in between.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    // Closes now and says whether the close reported an error (a write-back
    // failure on some file systems shows only here).
    bool Close()
    {
        const int fd = m_fd;
        // Forgotten even when close fails, so the destructor does not close the number again.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Repeats write until nothing is left: if 4096 of 10000 bytes are taken, the next round offers the
// other 5904. Empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A short write (a full disk) is no error until the next write, which
        // then gives the reason.
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A name for a temporary file in the folder that no listing takes for a card.
std::string TemporaryName()
{
    return ".pelmora-" + QString::number(QRandomGenerator::global()->generate64(), 36).toStdString() + ".tmp";
}

} // namespace

// m_nativePath is built from m_path, not from the moved-out parameter, so m_path must stay
// declared first in the class.
VdirFolder::VdirFolder(QString path) : m_path(std::move(path)), m_nativePath(QFile::encodeName(m_path).toStdString())
{
}

bool VdirFolder::IsPlainName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == '/' || u == '\\' || u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return false;
    }
    // Names that do not survive the trip to the system's bytes and back are not
    // plain: they could name another file than the one listed.
    const QByteArray bytes = QFile::encodeName(name.toString());
    // The limit counts encoded bytes, not characters: in UTF-8, 130 letters "é" take 260 bytes and
    // are refused.
    return static_cast<std::size_t>(bytes.size()) <= kMaxNameBytes && QFile::decodeName(bytes) == name;
}

bool VdirFolder::IsCardName(QStringView name)
{
    const auto suffix = QLatin1String(kCardSuffix.data(), static_cast<qsizetype>(kCardSuffix.size()));
    // The suffix match is case-sensitive, so "a.VCF" is no card, and ".vcf" alone fails the length
    // test.
    return name.size() > suffix.size() && name.endsWith(suffix) && IsPlainName(name);
}

// Checks nothing itself: callers must have passed name through IsPlainName.
std::string VdirFolder::NativePath(const QString& name) const { return m_nativePath + '/' + QFile::encodeName(name).toStdString(); }

bool VdirFolder::Exists() const
{
    struct stat info {};
    return !m_nativePath.empty() && ::stat(m_nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool VdirFolder::IsWritable() const
{
    // access() tells a read-only mount even to the superuser, who may write into
    // any folder otherwise.
    return Exists() && ::access(m_nativePath.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::vector<VdirFolder::Entry>> VdirFolder::List(QString* error) const
{
    DIR* dir = ::opendir(m_nativePath.c_str());
    if (!dir) {
        SetError(error, ErrorText(errno));
        return std::nullopt;
    }
    // Still owned by dir and released by closedir, so it must not be put in a Descriptor.
    const int dirFd = ::dirfd(dir);
    std::vector<Entry> entries;
    errno = 0;
    while (const dirent* item = ::readdir(dir)) {
        // Some file systems report no type, so DT_UNKNOWN goes on to the fstatat check below.
        if (item->d_type != DT_REG && item->d_type != DT_UNKNOWN)
            continue;
        const std::string_view raw(item->d_name);
        if (raw.size() <= kCardSuffix.size() || !raw.ends_with(kCardSuffix))
            continue;
        const QByteArray bytes(raw.data(), static_cast<qsizetype>(raw.size()));
        const QString name = QFile::decodeName(bytes);
        struct stat info {};
        // A name whose bytes are not text would be named back to the system as another file.
        if (QFile::encodeName(name) != bytes || !IsCardName(name) || ::fstatat(dirFd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode))
            continue;
        entries.push_back(EntryOf(name, info));
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        SetError(error, ErrorText(readError));
        return std::nullopt;
    }
    return entries;
}

std::optional<VdirFolder::Entry> VdirFolder::Stat(const QString& name) const
{
    struct stat info {};
    if (!IsPlainName(name) || ::lstat(NativePath(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return EntryOf(name, info);
}

std::optional<std::string> VdirFolder::Read(const QString& name, QString* error) const
{
    if (!IsPlainName(name)) {
        SetError(error, QCoreApplication::translate("VdirFolder", "The file name is not allowed."));
        return std::nullopt;
    }
    // O_NONBLOCK keeps the open from hanging on a FIFO, and O_NOFOLLOW makes it fail on a link.
    // The fstat then describes the very file that is read, even if the name is replaced meanwhile.
    Descriptor fd(::open(NativePath(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0) {
        SetError(error, ErrorText(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxFileBytes) {
        SetError(error, QCoreApplication::translate("VdirFolder", "The file is no regular file or too large."));
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // For a 10-byte file the first read fills the buffer, which grows to 4106; the next read
    // returns 0 and ends the loop. An empty file gets 4096 bytes of room first, since a read of
    // length 0 would look like the end.
    for (;;) {
        // The file may have grown since fstat: read until the end, within the limit.
        if (filled == bytes.size()) {
            if (bytes.size() >= static_cast<std::size_t>(kMaxFileBytes)) {
                SetError(error, QCoreApplication::translate("VdirFolder", "The file is no regular file or too large."));
                return std::nullopt;
            }
            bytes.resize(bytes.size() + 4096);
        }
        const ssize_t got = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetError(error, ErrorText(errno));
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

bool VdirFolder::Write(const QString& name, std::string_view bytes, QString* error) const
{
    if (!IsPlainName(name)) {
        SetError(error, QCoreApplication::translate("VdirFolder", "The file name is not allowed."));
        return false;
    }
    const std::string target = NativePath(name);
    std::string temporary;
    int fd = -1;
    // O_EXCL never opens an existing file, so only a name collision is worth another try; other
    // errors end the loop with errno intact for the message.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = m_nativePath + '/' + TemporaryName();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        SetError(error, ErrorText(errno));
        return false;
    }
    Descriptor file(fd);
    // The error number is passed by value, so it is taken before unlink can change errno.
    const auto fail = [&](int why) {
        ::unlink(temporary.c_str());
        SetError(error, ErrorText(why));
        return false;
    };
    // The replaced file's mode stays (a link's target is not looked at: the link
    // itself is what gets replaced).
    struct stat old {};
    // The mask drops the file type bits: 0100644 gives 0644. Without a regular file to replace,
    // the mode from open stays.
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(errno);
    // Synced before the rename; otherwise a crash could leave the final name on incomplete
    // contents.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(errno);
    // Closed before the rename, so an error reported only now still leaves the target untouched.
    if (!file.Close())
        return fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(errno);
    return true;
}

bool VdirFolder::Remove(const QString& name, QString* error) const
{
    if (!IsPlainName(name)) {
        SetError(error, QCoreApplication::translate("VdirFolder", "The file name is not allowed."));
        return false;
    }
    // unlink removes a link itself, not what it points to.
    if (::unlink(NativePath(name).c_str()) == 0 || errno == ENOENT)
        return true;
    SetError(error, ErrorText(errno));
    return false;
}

bool VdirFolder::Flush(QString* error) const
{
    // A read-only descriptor is enough to fsync a folder.
    Descriptor dir(::open(m_nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0 && ::fsync(dir.Get()) == 0)
        return true;
    SetError(error, ErrorText(errno));
    return false;
}
