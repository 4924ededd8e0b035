/*
 * Looks a name up in a per-function cache first, then in the application's resources or the
 * desktop theme. Get uses Bundled's result as its fallback, so one miss in Get can fill both
 * caches.
 */
#include "platform/icons.h"

#include <QFile>
#include <QHash>

namespace icons {

QIcon Bundled(const QString& name)
{
    static QHash<QString, QIcon> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QIcon icon;
    for (const char* suffix : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/icons/") + name + QLatin1String(suffix);
        if (QFile::exists(path)) {
            icon = QIcon(path);
            break;
        }
    }
    // A name without a picture is cached too, as a null icon, so the resources are not searched
    // again.
    cache.insert(name, icon);
    return icon;
}

QIcon Get(const QString& themeName)
{
    static QHash<QString, QIcon> cache;
    const auto it = cache.constFind(themeName);
    if (it != cache.constEnd())
        return *it;
    const QIcon icon = QIcon::fromTheme(themeName, Bundled(themeName));
    cache.insert(themeName, icon);
    return icon;
}

} // namespace icons
