// The "Import Columns" question, driven modally with real keys and clicks: every
// column with its first value and its preset, the drop-down of Skip and the 29
// fields, OK with the chosen mapping and Cancel with none.
#include "model/person.h"
#include "view/importcolumnsdlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using P = CPerson;
using Mapping = std::optional<std::vector<int>>;

const std::vector<CsvImporter::Column> kColumns = {
    {"Nom", "Durand", P::LastName},
    {"Pr\xC3\xA9nom", "Claire", P::FirstName},
    {"Code", "X1", 0},
};

// Asks with preset while drive acts on the open dialog from inside its loop; a
// dialog that drive leaves open is cancelled, so a failure cannot hang the test.
Mapping AskDriven(const std::vector<int>& preset, const std::function<void(QDialog&)>& drive)
{
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        driven = true;
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        drive(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
    Mapping chosen = CImportColumnsDlg::Ask(nullptr, kColumns, preset);
    EXPECT_TRUE(driven);
    return chosen;
}

QTableWidget& Table(QDialog& dialog)
{
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("columns"));
    EXPECT_NE(table, nullptr);
    return *table;
}

void Press(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    QPushButton* button = dialog.findChild<QDialogButtonBox*>()->button(which);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(ImportColumnsDialog, ShowsEveryColumnWithItsValueAndPresetAndOkGivesTheChoices)
{
    const Mapping chosen = AskDriven({P::LastName, P::FirstName, 0}, [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import Columns"));
        QTableWidget& table = Table(dialog);
        ASSERT_EQ(table.rowCount(), 3);
        const QString expected[3][3] = {
            {QStringLiteral("Nom"), QStringLiteral("Durand"), QStringLiteral("Last Name")},
            {QStringLiteral("Pr\u00e9nom"), QStringLiteral("Claire"), QStringLiteral("First Name")},
            {QStringLiteral("Code"), QStringLiteral("X1"), QStringLiteral("Skip")},
        };
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(table.item(row, column)->text(), expected[row][column]) << row << "," << column;

        // The third column's drop-down, opened from the keyboard: Skip then the 29 fields.
        table.setFocus();
        table.setCurrentCell(2, CImportColumnsDlg::kFieldColumn);
        QApplication::processEvents();
        auto* combo = table.findChild<QComboBox*>(QStringLiteral("fieldChoice"));
        ASSERT_NE(combo, nullptr) << "the drop-down opens on the current cell";
        ASSERT_EQ(combo->count(), 1 + CPerson::kFieldCount);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("Skip"));
        EXPECT_EQ(combo->itemText(P::Cellular), QStringLiteral("Cellular"));
        EXPECT_EQ(combo->itemText(P::Notes), QStringLiteral("Notes"));
        EXPECT_EQ(combo->currentIndex(), 0) << "preset Skip";
        // What a screen reader says of the table and of the choice.
        EXPECT_EQ(table.accessibleName(), QStringLiteral("Columns of the file"));
        EXPECT_EQ(combo->accessibleName(), QStringLiteral("Field for Code"));
        // Choosing an entry takes it at once (the editor is still open).
        combo->setCurrentIndex(P::OfficeLocation);
        emit combo->activated(P::OfficeLocation);
        EXPECT_EQ(table.item(2, CImportColumnsDlg::kFieldColumn)->text(), QStringLiteral("Office Location"));
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(chosen, (std::vector<int>{P::LastName, P::FirstName, P::OfficeLocation}));
}

TEST(ImportColumnsDialog, CancelGivesNoMappingAndOddPresetsShowSkip)
{
    const Mapping chosen = AskDriven({P::Notes, 99}, [](QDialog& dialog) {
        QTableWidget& table = Table(dialog);
        EXPECT_EQ(table.item(0, CImportColumnsDlg::kFieldColumn)->text(), QStringLiteral("Notes"));
        // Out of range, and missing for the last column: Skip.
        EXPECT_EQ(table.item(1, CImportColumnsDlg::kFieldColumn)->text(), QStringLiteral("Skip"));
        EXPECT_EQ(table.item(2, CImportColumnsDlg::kFieldColumn)->text(), QStringLiteral("Skip"));
        Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(chosen, std::nullopt);
}

} // namespace
