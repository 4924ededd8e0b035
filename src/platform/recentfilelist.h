#pragma once
// The recent-file list kept in the profile (section "Recent File List", "File1".."FileN").

#include <QString>
#include <QStringList>

namespace recentfiles {

constexpr int kDefaultSize = 4;

// Puts path first, drops its older entry and whatever falls beyond size.
void Add(const QString& path, int size = kDefaultSize);
QStringList Load(int size = kDefaultSize);

} // namespace recentfiles
