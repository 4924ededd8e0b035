#pragma once
// syncfoldersetting: the folder each data file is kept in step with, in the
// per-user settings (section "Sync Folders", one entry per data file, named by the
// file's canonical path), so that two instances on two data files keep folders of
// their own.

#include <QString>

namespace syncfoldersetting {

inline constexpr char kSection[] = "Sync Folders";

// The folder dataFile is kept in step with; empty when none.
QString Folder(const QString& dataFile);
// Keeps dataFile in step with folder from now on; an empty folder: with none.
void SetFolder(const QString& dataFile, const QString& folder);

} // namespace syncfoldersetting
