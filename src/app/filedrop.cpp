/*
 * Picks from dropped data the local, existing files whose extension is vcf, vcard or csv, in drop
 * order; null data or data without URLs gives an empty list.
 */
#include "app/filedrop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace filedrop {

QStringList ImportableFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // Lower-casing lets "A.VCF" match too.
        const QString suffix = info.suffix().toLower();
        if (info.isFile() && (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard")
                              || suffix == QLatin1String("csv")))
            files << info.filePath();
    }
    return files;
}

} // namespace filedrop
