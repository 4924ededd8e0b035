/*
 * Works out which directory holds the data file and, for the two explicit choices, creates it.
 * DataDirectoryPath only computes the name; DataDirectory calls it and then makes the missing
 * levels. The working directory is returned as it is, without any creation step.
 */
#include "app/datalocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace datalocation {
namespace {

// Creates dir and its missing parents; the directories made here get mode 0700 so
// that other local users cannot list or read the contacts.
bool MakePrivateDirectory(const QString& dir, QString* error)
{
    const QFileInfo info(dir);
    // An existing directory is accepted unchanged, including its permissions.
    if (info.isDir())
        return true;
    if (info.exists()) {
        *error = QCoreApplication::translate("DataLocation", "%1 is not a directory.").arg(dir);
        return false;
    }
    const QString parent = info.absolutePath();
    // Parents are made first, because mkdir creates one level only. A root is its own parent,
    // which ends the recursion.
    if (parent != info.absoluteFilePath() && !MakePrivateDirectory(parent, error))
        return false;
    // EEXIST covers a directory that another process made after the check above.
    if (::mkdir(QFile::encodeName(dir).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        *error = QCoreApplication::translate("DataLocation", "Unable to create %1.\n%2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace

QString UserDataDirectory()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Pelmora"));
}

QString DataDirectoryPath(const StartOptions& options)
{
    switch (options.location) {
    case StartOptions::DataLocation::WorkingDirectory:
        break;
    case StartOptions::DataLocation::UserData:
        return UserDataDirectory();
    case StartOptions::DataLocation::Directory:
        // A relative name is resolved against the current directory: "book" started from /home/u
        // gives /home/u/book.
        return QDir::cleanPath(QDir::current().absoluteFilePath(options.dataDirectory));
    }
    return QDir::currentPath();
}

QString DataDirectory(const StartOptions& options, QString* error)
{
    const QString dir = DataDirectoryPath(options);
    if (options.location != StartOptions::DataLocation::WorkingDirectory && !MakePrivateDirectory(dir, error))
        return {};
    return dir;
}

} // namespace datalocation
