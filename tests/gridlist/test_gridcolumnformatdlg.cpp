// "Column format": what each column shows, the focus-out edits on the working copy,
// the width in average characters and its range, OK and Cancel, and the grid command.

#include "dialogtesthelpers.h"
#include "gridfixture.h"
#include "gridlist/gridcolumnformatdlg.h"
#include "gridlist/gridcolumnset.h"
#include "columnsetexpect.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

using Dlg = CGridColumnFormatDlg;

QString S(const char* text) { return QString::fromUtf8(text); }

// Column 0 unlabelled, three text columns with different formats, editors and
// alignments, an image column named by its description, one column not shown.
CGridColumnSet FormatSet()
{
    // Column 0 has neither text nor description and column 5 is left out of the shown list, so the
    // dialog lists four entries, definitions 1 to 4.
    CGridColumnSet set;
    const QString first = S("First Name"), given = S("Given"), phone = S("Phone"), amount = S("Amount");
    const QString empty, picture = S("Picture"), hidden = S("Hidden");
    // The fourth argument is the stored alignment code (0 left, 1 right, 2 centre) and the fifth
    // the width in pixels. An empty string passed by address is a label without text, while
    // nullptr means there is no second label, which reads back as std::nullopt.
    set.AddColumn(0, &empty, nullptr, 0, 30, 0);
    set.AddColumn(1, &first, &given, 0, 120, GCF_SORTABLE | GCF_EDIT);
    set.AddColumn(2, &phone, nullptr, 1, 90, GCF_NUMERIC | GCF_DROPLIST);
    set.AddColumn(3, &amount, nullptr, 2, 60, GCF_VALUE | GCF_DROPDOWN);
    set.AddColumn(4, &empty, nullptr, 0, 20, GCF_IMAGE, -1, &picture);
    set.AddColumn(5, &hidden, nullptr, 0, 70, 0);
    const int shown[] = {0, 1, 2, 3, 4};
    set.SetShownColumns(5, shown);
    return set;
}

QListWidget* Fields(QWidget& d) { return Child<QListWidget>(d, Dlg::IDC_FIELDS); }
QLineEdit* Edit(QWidget& d, int nId) { return Child<QLineEdit>(d, nId); }
QComboBox* Format(QWidget& d) { return Child<QComboBox>(d, Dlg::IDC_FORMAT); }

// The click goes to the viewport because visualItemRect gives viewport coordinates. A failed
// ASSERT returns from this helper alone, so the calling test carries on with the old selection.
void ClickEntry(QWidget& d, const QString& text)
{
    QListWidget& list = *Fields(d);
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(found.front()).center());
}

// Clicks into the edit, replaces its text by typing, and leaves it with Tab.
void TypeAndTab(QLineEdit& edit, const QString& text)
{
    // The click gives the edit the focus, so that the closing Tab makes it lose the focus and the
    // dialog take the text. With an empty text nothing is typed after Delete, and the field is
    // left blank.
    QTest::mouseClick(&edit, Qt::LeftButton);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, Qt::Key_Tab);
}

// Looks the control up as QAbstractButton, so it serves the radio buttons as well as OK and
// Cancel.
void ClickButton(QWidget& d, int nId) { QTest::mouseClick(Child<QAbstractButton>(d, nId), Qt::LeftButton); }

QStringList ComboTexts(QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

int CheckedAlignment(QWidget& d)
{
    // Returns the id of the checked button, or -1 when none is checked, which matches no expected
    // id.
    for (int nId : {Dlg::IDC_ALIGN_LEFT, Dlg::IDC_ALIGN_CENTER, Dlg::IDC_ALIGN_RIGHT})
        if (Child<QRadioButton>(d, nId)->isChecked())
            return nId;
    return -1;
}

class ColumnFormatDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records each request and answers OK at once, so no real message box blocks the modal
        // loop. The hook captures this, so TearDown has to remove it before the fixture goes away.
        msgbox::SetTestHook([this](const msgbox::Request& request) {
            messages.push_back(request);
            return msgbox::IDOK;
        });
        dlg.SetColumnSet(&set);
        // Expected widths are calculated from this value, so they hold for whatever font the
        // machine uses.
        w = dlg.AverageCharWidth();
    }
    void TearDown() override { msgbox::SetTestHook(nullptr); }

    // Declared before dlg and so destroyed after it, because the dialog is given the address of
    // this set.
    CGridColumnSet set = FormatSet();
    // Built separately from the same recipe, as the reference for what a test must leave alone.
    const CGridColumnSet before = FormatSet();
    Dlg dlg;
    int w = 1;
    std::vector<msgbox::Request> messages;
};

TEST_F(ColumnFormatDialog, EachListedColumnShowsItsOwnValues)
{
    // One row for each listed column, in list order; alignment holds the id of the radio button,
    // not the stored code. Picture is stored with code 0, yet the dialog is expected to show it
    // centred.
    struct Expected {
        const char* entry;
        const char* label;
        const char* label2;
        int nWidth;
        QStringList formats;
        const char* format;
        const char* editor;
        int alignment;
        bool bImage;
    };
    const QStringList text{S("Text"), S("Numeric"), S("Value")};
    const Expected cases[] = {
        {"First Name", "First Name", "Given", 120, text, "Text", "Edit", Dlg::IDC_ALIGN_LEFT, false},
        {"Phone", "Phone", "", 90, text, "Numeric", "Drop list", Dlg::IDC_ALIGN_RIGHT, false},
        {"Amount", "Amount", "", 60, text, "Value", "Drop down list", Dlg::IDC_ALIGN_CENTER, false},
        {"Picture", "Picture", "", 20, {S("Image")}, "Image", "", Dlg::IDC_ALIGN_CENTER, true},
    };
    RunModal(dlg, [&](QDialog& d) {
        QListWidget& list = *Fields(d);
        ASSERT_EQ(list.count(), 4);
        for (int row = 0; row < list.count(); ++row) {
            EXPECT_EQ(list.item(row)->text(), S(cases[row].entry));
            // Row 0 is definition 1, because the unnamed column 0 is not listed.
            EXPECT_EQ(list.item(row)->data(Qt::UserRole).toInt(), row + 1) << "the definition index";
        }
        ASSERT_EQ(list.selectedItems().size(), 1);
        EXPECT_EQ(list.selectedItems().front()->text(), "First Name");
        // Shown in reverse, so that every field really changes between columns.
        for (int i = 3; i >= 0; --i) {
            const Expected& c = cases[i];
            SCOPED_TRACE(c.entry);
            // When the turn of First Name comes, the current row is still 1 from the click on
            // Phone, so it is clicked as well.
            if (i != 0 || list.currentRow() != 0)
                ClickEntry(d, S(c.entry));
            EXPECT_EQ(Edit(d, Dlg::IDC_LABEL)->text(), S(c.label));
            EXPECT_EQ(Edit(d, Dlg::IDC_LABEL2)->text(), S(c.label2));
            // The division drops the remainder: with an average width of 7, 120 pixels show as 17.
            EXPECT_EQ(Edit(d, Dlg::IDC_WIDTH)->text(), QString::number(c.nWidth / w));
            EXPECT_EQ(ComboTexts(*Format(d)), c.formats);
            EXPECT_EQ(Format(d)->currentText(), S(c.format));
            EXPECT_EQ(Child<QLabel>(d, Dlg::IDC_EDITOR_KIND)->text(), S(c.editor));
            EXPECT_EQ(CheckedAlignment(d), c.alignment);
            // For an image column the second label, width and alignment are locked; its label
            // stays open to editing, as the label test below relies on.
            EXPECT_EQ(Edit(d, Dlg::IDC_LABEL2)->isEnabled(), !c.bImage);
            EXPECT_EQ(Edit(d, Dlg::IDC_WIDTH)->isEnabled(), !c.bImage);
            EXPECT_EQ(Child<QRadioButton>(d, Dlg::IDC_ALIGN_LEFT)->isEnabled(), !c.bImage);
        }
    });
}

TEST_F(ColumnFormatDialog, WidthPassesThroughAverageCharacters)
{
    // With an average of 1, characters and pixels would be the same number and the test could not
    // tell whether a conversion took place.
    ASSERT_GT(w, 1);
    const int result = RunModal(dlg, [&](QDialog& d) {
        EXPECT_EQ(Edit(d, Dlg::IDC_WIDTH)->text(), QString::number(120 / w));
        TypeAndTab(*Edit(d, Dlg::IDC_WIDTH), S("10"));
        ClickButton(d, Dlg::IDOK);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(set.GetDef(1).nWidth, 10 * w);
    // Writing every column back through the field would damage it: with an average of 7, 90 shows
    // as 12 and would return as 84.
    EXPECT_EQ(set.GetDef(2).nWidth, 90) << "a column not edited keeps its exact width";
    EXPECT_TRUE(messages.empty());
}

TEST_F(ColumnFormatDialog, LabelsGoToTheirOwnColumnAndEmptyOnesAreIgnored)
{
    RunModal(dlg, [&](QDialog& d) {
        TypeAndTab(*Edit(d, Dlg::IDC_LABEL), S("Forename"));
        // The list entry takes the new name as soon as the edit is left, before OK.
        EXPECT_EQ(Fields(d)->item(0)->text(), "Forename");
        ClickEntry(d, S("Phone"));
        // Visiting the second label of another column and leaving it empty changes nothing.
        QTest::mouseClick(Edit(d, Dlg::IDC_LABEL2), Qt::LeftButton);
        // This click takes the focus from Phone's blank second label. Nothing may be stored then,
        // so the label has to stay std::nullopt rather than become an empty string.
        ClickEntry(d, S("Amount"));
        // A blank first label is ignored, so Amount keeps its text while its second label is still
        // set.
        TypeAndTab(*Edit(d, Dlg::IDC_LABEL), S(""));
        TypeAndTab(*Edit(d, Dlg::IDC_LABEL2), S("Sum"));
        ClickEntry(d, S("Picture"));
        TypeAndTab(*Edit(d, Dlg::IDC_LABEL), S("Photo"));
        ClickButton(d, Dlg::IDOK);
    });
    EXPECT_EQ(set.GetDef(1).pszText, S("Forename"));
    EXPECT_EQ(set.GetDef(1).pszTextDt, S("Given"));
    EXPECT_EQ(set.GetDef(2).pszTextDt, std::nullopt);
    EXPECT_EQ(set.GetDef(3).pszText, S("Amount"));
    EXPECT_EQ(set.GetDef(3).pszTextDt, S("Sum"));
    EXPECT_EQ(set.GetDef(4).pszDescr, S("Photo"));
    EXPECT_EQ(set.GetDef(4).pszText, S("")) << "an image column's label is its description";
    EXPECT_EQ(set.Shown(), before.Shown());
}

TEST_F(ColumnFormatDialog, AlignmentAndSortFormatAreStored)
{
    RunModal(dlg, [&](QDialog& d) {
        ClickEntry(d, S("Phone"));
        // Centre is stored as 2 and right as 1, so the codes do not follow the order of the
        // buttons.
        ClickButton(d, Dlg::IDC_ALIGN_CENTER);
        // From the label back to the format box, one step down from "Numeric", then on.
        QTest::mouseClick(Edit(d, Dlg::IDC_LABEL), Qt::LeftButton);
        // Relies on the format box standing directly before the label in the tab order; the
        // assertion below stops the test if that changes.
        QTest::keyClick(Edit(d, Dlg::IDC_LABEL), Qt::Key_Backtab);
        ASSERT_TRUE(Format(d)->hasFocus());
        QTest::keyClick(Format(d), Qt::Key_Down);
        EXPECT_EQ(Format(d)->currentText(), "Value");
        QTest::keyClick(Format(d), Qt::Key_Tab);
        ClickEntry(d, S("First Name"));
        ClickButton(d, Dlg::IDC_ALIGN_RIGHT);
        ClickButton(d, Dlg::IDOK);
    });
    EXPECT_EQ(set.GetDef(2).nAlign, 2);
    // Format and editor share dwData, so a new format must replace its own bit alone: NUMERIC with
    // DROPLIST becomes VALUE with DROPLIST.
    EXPECT_EQ(set.GetDef(2).dwData, GCF_VALUE | GCF_DROPLIST) << "numeric cleared, the editor kept";
    EXPECT_EQ(set.GetDef(1).nAlign, 1);
    EXPECT_EQ(set.GetDef(1).dwData, before.GetDef(1).dwData);
}

TEST_F(ColumnFormatDialog, CancelAfterEditsLeavesEveryDefinition)
{
    // Each edit is left with Tab before Cancel, so the values have already reached the working
    // copy; the test shows that the copy is then dropped, not merely that unfinished typing is
    // lost.
    const int result = RunModal(dlg, [&](QDialog& d) {
        TypeAndTab(*Edit(d, Dlg::IDC_LABEL), S("Forename"));
        TypeAndTab(*Edit(d, Dlg::IDC_LABEL2), S("Other"));
        TypeAndTab(*Edit(d, Dlg::IDC_WIDTH), S("3"));
        ClickButton(d, Dlg::IDC_ALIGN_CENTER);
        ClickEntry(d, S("Picture"));
        TypeAndTab(*Edit(d, Dlg::IDC_LABEL), S("Photo"));
        ClickButton(d, Dlg::IDCANCEL);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    ExpectSameDefs(before, set);
}

TEST_F(ColumnFormatDialog, WidthOutsideTheRangeIsRefusedAndTheColumnKeepsItsWidth)
{
    struct Case {
        const char* typed;
        bool bAccepted;
        int nChars;   // stored as nChars * w when accepted
    };
    // Both ends of the range are valid: 0 and 1024 pass, -1 and 1025 are the nearest refused
    // values. Spaces around a number are accepted, but a blank width is refused, unlike a blank
    // label.
    const Case cases[] = {{"2000", false, 0}, {"1025", false, 0}, {"-1", false, 0}, {"abc", false, 0},
                          {"", false, 0},     {"1024", true, 1024}, {"0", true, 0}, {" 7 ", true, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets its own set and dialog, so a width accepted in one cannot show up in the
        // next. The fixture's message list is shared and has to be cleared.
        CGridColumnSet target = FormatSet();
        Dlg one;
        one.SetColumnSet(&target);
        messages.clear();
        const int result = RunModal(one, [&](QDialog& d) {
            TypeAndTab(*Edit(d, Dlg::IDC_WIDTH), S(c.typed));
            if (!c.bAccepted) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].caption, "Pelmora");
                EXPECT_TRUE(Edit(d, Dlg::IDC_WIDTH)->hasFocus()) << "the focus goes back to the width";
                // OK by Enter is refused too and the dialog stays.
                QTest::keyClick(Edit(d, Dlg::IDC_WIDTH), Qt::Key_Return);
                EXPECT_EQ(messages.size(), 2u);
                EXPECT_TRUE(d.isVisible());
                // Another column, then back: the refused width was never stored.
                ClickEntry(d, S("Phone"));
                ClickEntry(d, S("First Name"));
                // Selecting the column again reloads the field from the stored 120, which also
                // leaves a valid number there, so the OK below can succeed.
                EXPECT_EQ(Edit(d, Dlg::IDC_WIDTH)->text(), QString::number(120 / w));
            }
            ClickButton(d, Dlg::IDOK);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        // A refused case must end at exactly 120, not at the rounded value: with an average of 7,
        // 17 characters would give 119. An accepted 1024 would give 7168.
        EXPECT_EQ(target.GetDef(1).nWidth, c.bAccepted ? c.nChars * w : 120);
        if (c.bAccepted) {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(ColumnFormatDialog, EnterKeepsTheFieldBeingTyped)
{
    const int result = RunModal(dlg, [&](QDialog& d) {
        // Return is pressed while the label still has the focus, with no Tab before it, so OK
        // itself must collect the text from the field in use.
        QLineEdit& label = *Edit(d, Dlg::IDC_LABEL);
        QTest::mouseClick(&label, Qt::LeftButton);
        QTest::keyClick(&label, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&label, S("Forename"));
        QTest::keyClick(&label, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(set.GetDef(1).pszText, S("Forename"));
}

TEST_F(ColumnFormatDialog, TinyFontStillConvertsWidths)
{
    // The font changes after SetUp, so the dialog must measure the current one. An average of 0
    // would break the division; the smallest value expected is 1, which shows 120 pixels as 120.
    // The fixture's w still belongs to the earlier font.
    QFont tiny = dlg.font();
    tiny.setPixelSize(1);
    dlg.setFont(tiny);
    ASSERT_EQ(dlg.AverageCharWidth(), 1);
    RunModal(dlg, [](QDialog& d) { EXPECT_EQ(Edit(d, Dlg::IDC_WIDTH)->text(), "120"); });
}

// ---- the grid command ------------------------------------------------------------

TEST(ColumnFormatCommand, ShowsTheListWidthAndAppliesOnlyOnOk)
{
    msgbox::SetTestHook([](const msgbox::Request&) { return msgbox::IDOK; });
    GridWindow grid;
    *grid.grid->CreateColumnSet() = FormatSet();
    grid.grid->ApplyColumnSet();
    // Changes the list alone; the column set still says 120. Seeing 150 in the dialog proves that
    // the command reads the list's widths before it opens.
    grid.grid->SetColumnWidth(1, 150);   // as a divider drag leaves it
    const auto label = [&grid](int pos) {
        ListColumn column;
        grid.grid->GetColumn(pos, column);
        return column.text;
    };
    const auto run = [&grid](const QString& typed, int button) {
        bool bOpened = false;
        // Queued before the command is called, because OnColumnFormat does not return until the
        // dialog closes; the timer fires inside the modal loop. The locals captured by reference
        // are still alive then.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<Dlg*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            bOpened = true;
            QApplication::setActiveWindow(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            EXPECT_EQ(Edit(*d, Dlg::IDC_WIDTH)->text(), QString::number(150 / d->AverageCharWidth()));
            TypeAndTab(*Edit(*d, Dlg::IDC_LABEL), typed);
            ClickButton(*d, button);
            // Closes a dialog that the button left open, so that a failure cannot hang the test.
            if (d->isVisible())
                d->reject();
        });
        grid.grid->OnColumnFormat();
        EXPECT_TRUE(bOpened);
    };

    // Cancel runs first with the same text, so the later OK starts from an unchanged list and the
    // new label can come only from OK.
    run(S("Forename"), Dlg::IDCANCEL);
    EXPECT_EQ(label(1), "First Name");
    EXPECT_EQ(grid.grid->GetColumnWidth(1), 150);

    run(S("Forename"), Dlg::IDOK);
    EXPECT_EQ(label(1), "Forename");
    // Through the field the width would be rounded: with an average of 7, 150 would come back as
    // 147.
    EXPECT_EQ(grid.grid->GetColumnWidth(1), 150) << "the width field was not edited";
    msgbox::SetTestHook(nullptr);
}

} // namespace
