#pragma once
// Icons by freedesktop theme name, with the bundled picture of the same name
// (":/icons/<name>.svg" or ".png") where the desktop's theme has none. Cached.

#include <QIcon>
#include <QString>

namespace icons {

QIcon Get(const QString& themeName);
// Only the bundled picture (for the application's own icon).
QIcon Bundled(const QString& name);

} // namespace icons
