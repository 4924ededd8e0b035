/*
 * Writes a modified document out without asking and leaves a note of the place for a later start.
 * SaveForSessionEnd tries the in-place save first, then walks the folders from Directories until
 * WriteCopy succeeds, collecting a reason for each failed attempt. On success the path goes into
 * the current ProfileStore, where TakeUntoldRecovery later reads and blanks it. Describe turns the
 * returned Outcome into text and touches no stored state.
 */
#include "platform/recoveryfile.h"

#include "platform/document.h"
#include "platform/profilestore.h"
#include "platform/safefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace recoveryfile {
namespace {

const QString kSection = QStringLiteral("Recovery");
const QString kEntry = QStringLiteral("File");

// Beside the document's file first (only while its folder is still there: a pulled
// stick is not made again), then the fallback folder.
QStringList Directories(const Document& document, const QString& fallbackDirectory)
{
    QStringList directories;
    if (!document.GetPathName().isEmpty()) {
        const QString beside = QFileInfo(document.GetPathName()).absolutePath();
        if (QFileInfo(beside).isDir())
            directories << beside;
    }
    if (!fallbackDirectory.isEmpty())
        directories << QDir::cleanPath(fallbackDirectory);
    // The fallback may be the document's own folder. Both paths are cleaned strings by now, so
    // equal folders compare equal and a failing one is not tried and reported twice.
    directories.removeDuplicates();
    return directories;
}

// Makes directory when it is missing; what is made here is the owner's only.
bool MakeDirectory(const QString& directory)
{
    // A folder that already exists keeps its permissions; the owner-only mode is set just on one
    // made here.
    if (QFileInfo(directory).isDir())
        return true;
    return QDir().mkpath(directory)
           && QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void Remember(const QString& path)
{
    ProfileStore& store = ProfileStore::Current();
    // There is a single entry, so a newer recovery replaces the note of an older one, though not
    // the older file.
    store.WriteProfileString(kSection, kEntry, path);
    // The process ends in a moment: the settings must be on disk now.
    if (auto* settings = dynamic_cast<SettingsProfileStore*>(&store))
        settings->Sync();
}

} // namespace

Outcome SaveForSessionEnd(Document& document, const QString& appName, const QString& fallbackDirectory)
{
    Outcome outcome;
    if (!document.IsModified())
        return outcome;
    QStringList failures;
    if (document.CanSaveInPlace()) {
        QString why;
        if (document.OnSaveDocument(document.GetPathName(), &why)) {
            outcome.kind = Outcome::SavedInPlace;
            return outcome;
        }
        // A failed in-place save is not final: the reason is kept and shows up in the error only
        // if the recovery folders fail as well.
        failures << QStringLiteral("%1: %2").arg(document.GetPathName(), why);
    }

    const QString name = QStringLiteral("%1-recovered-%2.dat")
                             .arg(appName, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    for (const QString& directory : Directories(document, fallbackDirectory)) {
        if (!MakeDirectory(directory)) {
            failures << QStringLiteral("%1: %2").arg(
                directory, QCoreApplication::translate("recoveryfile", "The folder could not be created."));
            continue;
        }
        // The time in the name is exact to the second, so two names can clash; FreeName then puts
        // a number before the suffix, as in "-1.dat".
        const QString path = safefile::FreeName(QDir(directory).filePath(name), QStringLiteral(".dat"));
        QString why;
        if (document.WriteCopy(path, &why)) {
            Remember(path);
            document.SetModifiedFlag(false);
            outcome.kind = Outcome::Recovered;
            outcome.path = path;
            return outcome;
        }
        failures << QStringLiteral("%1: %2").arg(path, why);
    }
    outcome.kind = Outcome::Lost;
    outcome.error = failures.join(QStringLiteral("; "));
    return outcome;
}

QString Describe(const Outcome& outcome, const QString& appName)
{
    switch (outcome.kind) {
    case Outcome::Recovered:
        return QCoreApplication::translate("recoveryfile",
                                           "%1: the session ended and the changes could not be saved to their file; "
                                           "they were written to %2")
            .arg(appName, outcome.path);
    case Outcome::Lost:
        return QCoreApplication::translate("recoveryfile",
                                           "%1: the session ended and the changes could not be saved anywhere (%2)")
            .arg(appName, outcome.error);
    case Outcome::Unmodified:
    case Outcome::SavedInPlace:
        break;
    }
    return {};
}

QString TakeUntoldRecovery()
{
    ProfileStore& store = ProfileStore::Current();
    const QString path = store.GetProfileString(kSection, kEntry);
    if (path.isEmpty())
        return {};
    // The entry is blanked before the file is looked for, so a path is handed out once at most and
    // a vanished file is not looked up again at the next start.
    store.WriteProfileString(kSection, kEntry, QString());
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace recoveryfile
