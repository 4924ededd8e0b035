#include "app/syncfoldersetting.h"

#include "platform/profilestore.h"

#include <QFileInfo>

namespace syncfoldersetting {
namespace {

QString Section() { return QString::fromLatin1(kSection); }

// The same file opened by another name (a link, "..") has the same folder.
QString EntryOf(const QString& dataFile)
{
    const QFileInfo info(dataFile);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

QString Folder(const QString& dataFile)
{
    return ProfileStore::Current().GetProfileString(Section(), EntryOf(dataFile));
}

void SetFolder(const QString& dataFile, const QString& folder)
{
    ProfileStore::Current().WriteProfileString(Section(), EntryOf(dataFile), folder);
}

} // namespace syncfoldersetting
