/*
 * Collects a list's selected contacts and writes contacts to a vCard or CSV file. Export takes
 * both the full and the selected span, because the user chooses between them in the file dialog;
 * Encode then builds the whole file in memory before anything is written.
 */
#include "view/contactexport.h"

#include "model/csvwriter.h"
#include "model/vcardwriter.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "view/contactlistctrl.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace contactexport {

std::vector<CPerson> SelectedContacts(const CContactListCtrl& list)
{
    // The contacts are copied, so the result stays valid when the list or the collection changes.
    std::vector<CPerson> persons;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        if (const CPerson* person = list.PersonOfRow(row))
            persons.push_back(*person);
    return persons;
}

// Every format other than VCard is written as CSV, so a new one needs its own branch here.
std::string Encode(Format format, std::span<const CPerson> persons)
{
    return format == Format::VCard ? vcardwriter::Write(persons) : csvwriter::Write(persons);
}

QString Export(QWidget* parent, Format format, std::span<const CPerson> all, std::span<const CPerson> selected)
{
    const bool vcard = format == Format::VCard;
    // Stays false when nothing is selected, as the dialog then gets no address to store a choice
    // in.
    bool selectedOnly = false;
    const auto path = filedialog::GetSaveFileName(
        parent, vcard ? QStringLiteral("vCard (*.vcf)|*.vcf||") : QStringLiteral("Comma Separated Values (*.csv)|*.csv||"),
        vcard ? QStringLiteral("vcf") : QStringLiteral("csv"),
        selected.empty() ? QString() : QCoreApplication::translate("Export", "Selected contacts only"),
        selected.empty() ? nullptr : &selectedOnly);
    if (!path)
        return {};
    const std::span<const CPerson> persons = selectedOnly ? selected : all;
    const std::string bytes = Encode(format, persons);

    // A failed write leaves any earlier file of that name as it was.
    QSaveFile file(*path);
    // The tests stop at the first failure, and a short write counts as one. commit() must come
    // last, since it puts the new content under the chosen name.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !file.commit()) {
        // One arg call fills both places, so a path that contains "%2" is not itself substituted.
        msgbox::Show(QCoreApplication::translate("Export", "Unable to export to %1:\n%2").arg(*path, file.errorString()),
                     msgbox::MB_ICONWARNING, parent);
        return {};
    }
    const QString fileName = QFileInfo(*path).fileName();
    if (persons.size() == 1)
        return QCoreApplication::translate("Export", "Exported 1 contact to %1").arg(fileName);
    return QCoreApplication::translate("Export", "Exported %1 contacts to %2").arg(persons.size()).arg(fileName);
}

} // namespace contactexport
