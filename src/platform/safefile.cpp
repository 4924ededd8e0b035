#include "platform/safefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace safefile {
namespace {

constexpr auto kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text.isEmpty() ? QCoreApplication::translate("safefile", "The file could not be written.") : text;
}

// Opens a save file; a file that is new gets the private mode before any byte is in it.
bool Open(QSaveFile& file, QString* error)
{
    const bool existed = QFileInfo::exists(file.fileName());
    // Unbuffered: a buffered tail is flushed by the commit, which does not report a
    // failing flush; every write must reach the system where its error is seen.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        SetError(error, file.errorString());
        return false;
    }
    if (!existed && !file.setPermissions(kPrivate)) {
        SetError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

// Writes all of data. A short write (the disk filled up, a size limit) is not an
// error to the system until the next write, which then gives the reason: keep
// writing until every byte is written or the system says why it is not.
bool WriteAll(QSaveFile& file, const char* data, qint64 size, QString* error)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0) {
            SetError(error, file.errorString());
            file.cancelWriting();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool Commit(QSaveFile& file, QString* error)
{
    if (file.commit())
        return true;
    SetError(error, file.errorString());
    return false;
}

} // namespace

bool Write(const QString& path, std::string_view bytes, QString* error)
{
    QSaveFile file(path);
    return Open(file, error) && WriteAll(file, bytes.data(), static_cast<qint64>(bytes.size()), error)
           && Commit(file, error);
}

bool Copy(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        SetError(error, source.errorString());
        return false;
    }
    QSaveFile file(to);
    if (!Open(file, error))
        return false;
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(piece.data(), piece.size());
        if (read < 0) {
            SetError(error, source.errorString());
            file.cancelWriting();
            return false;
        }
        if (read == 0)
            break;
        if (!WriteAll(file, piece.constData(), read, error))
            return false;
    }
    return Commit(file, error);
}

QString FreeName(const QString& base, const QString& suffix)
{
    const bool numbersBeforeSuffix = !suffix.isEmpty() && base.endsWith(suffix);
    const QString stem = numbersBeforeSuffix ? base.chopped(suffix.size()) : base;
    const QString tail = numbersBeforeSuffix ? suffix : QString();
    const auto taken = [](const QString& name) {
        const QFileInfo info(name);
        return info.exists() || info.isSymLink();
    };
    QString name = base;
    for (int n = 1; taken(name); ++n)
        name = stem + (numbersBeforeSuffix ? QLatin1Char('-') : QLatin1Char('.')) + QString::number(n) + tail;
    return name;
}

} // namespace safefile
