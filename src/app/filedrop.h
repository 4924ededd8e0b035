#pragma once
// Which of the files dragged onto the window the import takes: local files named
// as address books (.vcf, .vcard, .csv), in the order they were dragged.

#include <QStringList>

class QMimeData;

namespace filedrop {

QStringList ImportableFiles(const QMimeData* data);

} // namespace filedrop
