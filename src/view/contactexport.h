#pragma once
// Writing contacts out: the vCard and CSV exports of the File menu, and the
// contacts a list's selection names, in the order the list shows them.

#include "model/person.h"

#include <QString>
#include <span>
#include <vector>

class CContactListCtrl;
class QWidget;

namespace contactexport {

enum class Format { VCard, Csv };

// Copies of the selected rows' contacts, top to bottom.
std::vector<CPerson> SelectedContacts(const CContactListCtrl& list);

// Asks for a file (offering "Selected contacts only" when selected is not empty)
// and writes all or the selected contacts to it. Returns the status-bar text, or
// nothing when the user cancelled or the write failed (which was reported).
QString Export(QWidget* parent, Format format, std::span<const CPerson> all, std::span<const CPerson> selected);

// The bytes of the file format.
std::string Encode(Format format, std::span<const CPerson> persons);

} // namespace contactexport
