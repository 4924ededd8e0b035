/*
 * Keeps a most-recent-first list of paths in numbered profile entries; Add reads it through Load,
 * reorders it in memory and rewrites all size slots.
 */
#include "platform/recentfilelist.h"

#include "platform/profilestore.h"

namespace recentfiles {
namespace {

const QString kSection = QStringLiteral("Recent File List");

QString Entry(int index) { return QStringLiteral("File%1").arg(index + 1); }

} // namespace

QStringList Load(int size)
{
    QStringList files;
    const ProfileStore& store = ProfileStore::Current();
    for (int i = 0; i < size; ++i) {
        const QString file = store.GetProfileString(kSection, Entry(i));
        if (!file.isEmpty())
            files << file;
    }
    return files;
}

void Add(const QString& path, int size)
{
    QStringList files = Load(size);
    files.removeAll(path);
    files.prepend(path);
    ProfileStore& store = ProfileStore::Current();
    // Slots past the end get a null string, which Load skips: with size 4 and two files, File3 and
    // File4 are blanked.
    for (int i = 0; i < size; ++i)
        store.WriteProfileString(kSection, Entry(i), i < files.size() ? files[i] : QString());
}

} // namespace recentfiles
