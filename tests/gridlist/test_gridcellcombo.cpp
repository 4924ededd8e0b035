// The in-place combo editors: the choices request, the first-character search of
// the choose-only kind, the completion of the editable kind, the drop list and the
// choice it hands back, what they report, and the drop button's four drawings.

#include "editfixture.h"
#include "platform/syscolors.h"

#include <QAction>
#include <QClipboard>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh four-row grid: a test sets w.choices or w.texts, opens a combo through
// OpenByEnter, drives it with real key and mouse events, then reads the combo's fields and
// w.stores, the list of reported changes. Column 1 holds the choose-only kind and column 2 the
// editable kind; columns 0 and 3 get no editor.
class CellComboTest : public testing::Test {
protected:
    // The first number in a w.texts key is the row plus one, not the row: {1, 1} is row 0, column
    // 1, and a test that opens row 1 fills {2, ...}. ShowFocused comes last, and if it fails the
    // test body does not run.
    void SetUp() override
    {
        w.DropList(1, {QStringLiteral("Milano"), QStringLiteral("Monza"), QStringLiteral("Roma")});
        w.DropDown(2, {QStringLiteral("Roma"), QStringLiteral("Rovigo")});
        w.texts[{1, 1}] = QStringLiteral("Milano");
        w.texts[{1, 2}] = QStringLiteral("R");
        ASSERT_TRUE(w.ShowFocused());
    }
    // Goes the user's way, with a focused row, a cell cursor and then Enter, so the grid itself
    // decides whether an editor opens. The result is null when none did, so callers test it before
    // use.
    CGridCellCombo* OpenByEnter(int row, int column)
    {
        w.Focus(row);
        w.grid->SetCursorColumn(column);
        EditGrid::Key(Qt::Key_Return);
        return w.OpenCombo();
    }
    // A left click on the combo's drop button.
    static void ClickButton(CGridCellCombo* combo)
    {
        // The rectangle is in the combo's own coordinates and starts at its top, so half the
        // height is the vertical middle, while the horizontal middle needs both edges.
        const Rect b = combo->ButtonRect();
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint((b.left + b.right) / 2, b.Height() / 2));
        QApplication::processEvents();
    }
    static QString Shown(const CGridCellCombo* combo) { return combo->CurrentText(); }
    CGridListCtrl& Grid() const { return *w.grid; }

    // The column widths, then the number of rows. Column 1 therefore runs from x = 40 to 160,
    // which the geometry test below counts on.
    EditGrid w{{40, 120, 120, 80}, 4};
};

TEST_F(CellComboTest, LiesOverTheCellWithoutARightInsetAndTakesTheKeyboard)
{
    CGridCellCombo* combo = OpenByEnter(0, 1);
    ASSERT_NE(combo, nullptr);
    Rect bounds;
    Grid().GetItemRect(0, bounds, LVIR_BOUNDS);
    // QRect built from two points includes the second one, hence the final - 1 on both axes.
    // Horizontally the combo covers 46 to 159: six pixels in from the column's left edge at 40,
    // and right up to its right edge at 160. Vertically it stays one pixel below the row's top and
    // two above its bottom.
    EXPECT_EQ(combo->geometry(), QRect(QPoint(40 + 6, bounds.top + 1), QPoint(160 - 1, bounds.bottom - 2 - 1)));
    EXPECT_EQ(combo->ButtonRect().Width(), GetSystemMetrics(SM_CXHSCROLL));
    EXPECT_FALSE(combo->m_bEditable);
    EXPECT_NE(combo->LabelPart(), nullptr);
    EXPECT_EQ(combo->m_nCurSel, 0) << "the cell's text is the first choice";
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();

    combo = OpenByEnter(0, 2);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->m_bEditable);
    ASSERT_NE(combo->EditPart(), nullptr);
    EXPECT_TRUE(combo->EditPart()->hasFocus()) << "the editable kind types into its edit part";
    // "R" begins both "Roma" and "Rovigo", but the current choice is found by the whole text, so a
    // mere prefix gives -1.
    EXPECT_EQ(combo->m_nCurSel, -1) << "\"R\" is no choice";
}

TEST_F(CellComboTest, TheCellsFontAndColourReachTheTextArea)
{
    // The first argument lists the styles to remove, the second those to add.
    Grid().ModifyGridStyle(0, GLS_CELLINFO);
    w.cellFormat = [](GRIDCELLREQUEST& r) {
        // The owner's callback answers each format request while the combo opens. pItems belongs
        // to the earlier request for choices, so a pointer still set here would mean that the two
        // requests got mixed. The check has to be an EXPECT, because an ASSERT cannot stand in a
        // lambda that returns a value.
        EXPECT_EQ(r.pItems, nullptr) << "the choices request is over";
        r.nFlags = GCF_FONT_BOLD | GCF_USE_COLOR;
        r.crText = QColor(0, 120, 0);
        return 1;
    };
    CGridCellCombo* combo = OpenByEnter(0, 1);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->LabelPart()->font().bold());
    // The choose-only kind keeps its text colour in the label's own field, while the editable
    // kind, checked further down, carries it in the palette of its edit part.
    EXPECT_EQ(combo->LabelPart()->m_crText, QColor(0, 120, 0));
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    combo = OpenByEnter(0, 2);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->EditPart()->font().bold());
    EXPECT_EQ(combo->EditPart()->palette().color(QPalette::Text), QColor(0, 120, 0));
}

TEST_F(CellComboTest, NoEditorWithoutTheOwnersChoicesAndNoDropListWhenThereAreNone)
{
    // Removing the column's entry and giving it an empty list are two different answers. Without
    // an entry the request goes unanswered and Enter leaves the focus in the grid; with an empty
    // list the combo opens but has nothing to drop.
    w.choices.erase(1);
    EXPECT_EQ(OpenByEnter(0, 1), nullptr) << "the owner did not answer the choices request";
    EXPECT_TRUE(Grid().hasFocus());

    w.choices[1] = {};
    CGridCellCombo* combo = OpenByEnter(0, 1);
    ASSERT_NE(combo, nullptr) << "an answered request with no choices still edits";
    ClickButton(combo);
    EXPECT_EQ(combo->DropList(), nullptr) << "the drop button does nothing without choices";
}

TEST_F(CellComboTest, ChooseOnlyFindsTheNextChoiceByItsFirstCharacterAndWraps)
{
    w.choices[1] = {QStringLiteral("Milano"), QStringLiteral("Monza"), QStringLiteral("Roma")};
    CGridCellCombo* combo = OpenByEnter(0, 1);
    ASSERT_NE(combo, nullptr);
    // Each step: a key, the text shown after it.
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_M, "Milano"},  // the search starts at the current choice
        {Qt::Key_R, "Roma"},
        {Qt::Key_M, "Milano"},  // and wraps round to the first
        {Qt::Key_X, "Milano"},  // nothing starts with X
        {Qt::Key_Down, "Monza"},
        {Qt::Key_Down, "Roma"},
        {Qt::Key_Down, "Roma"},  // past the last: unchanged
        {Qt::Key_Up, "Monza"},
        {Qt::Key_Up, "Milano"},
        {Qt::Key_Up, "Milano"},  // before the first: unchanged
    };
    // The steps build on each other, so their order matters. By index the current choice goes 0,
    // 2, 0, 0 for the four letters, then 1, 2, 2 for Down and 1, 0, 0 for Up. The first M stays on
    // "Milano" instead of moving to "Monza" because the current choice itself counts as a match.
    for (const auto& [key, shown] : steps) {
        EditGrid::Key(key);
        // The key's name is added to the message, as one loop checks all the steps and a bare
        // mismatch would not tell which one failed.
        EXPECT_EQ(Shown(combo), QString::fromLatin1(shown)) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_TRUE(w.stores.empty()) << "nothing is reported before the edit ends";
}

TEST_F(CellComboTest, EditableCompletesFromTheChoicesAndDeletingDoesNot)
{
    CGridCellCombo* combo = OpenByEnter(0, 2);
    ASSERT_NE(combo, nullptr);
    CGridCellComboEdit* edit = combo->EditPart();
    // End puts the caret behind the "R", so the next letter makes "Ro". "Roma" is the first choice
    // that begins with it, and the added "ma" is left selected.
    EditGrid::Key(Qt::Key_End);
    EditGrid::Type(QStringLiteral("o"));
    EXPECT_EQ(edit->text(), QStringLiteral("Roma"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("ma"));
    // The typed "v" replaces the selected "ma", which gives "Rov"; now only "Rovigo" fits. Keeping
    // the added part selected is what lets the user type on through a wrong guess.
    EditGrid::Type(QStringLiteral("v"));
    EXPECT_EQ(edit->text(), QStringLiteral("Rovigo"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("igo"));
    // Backspace removes the selected "igo" and leaves "Rov". Completing again at this point would
    // put "igo" straight back, and the user could not shorten the text.
    EditGrid::Key(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("Rov")) << "deleting never completes";
    EditGrid::Type(QStringLiteral("x, y!"));
    EXPECT_EQ(edit->text(), QStringLiteral("Rovx, y!")) << "any printable character goes into the text";
    // The completion takes the choice's own case.
    edit->clear();
    // The text stands at "Roma" after each of the three letters, with a shorter selected rest each
    // time: "oma", "ma", then "a". The lower-case "r" is lost because the whole choice replaces
    // what was typed.
    EditGrid::Type(QStringLiteral("rom"));
    EXPECT_EQ(edit->text(), QStringLiteral("Roma"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("a"));
    // Up and Down step through the choices there too; a completion picks no
    // choice, so Down starts at the first.
    EditGrid::Key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("Roma"));
    EditGrid::Key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("Rovigo"));
    // The index went from -1 to 0 on the first Down, which left the shown text as it was, and to 1
    // on the second.
    EXPECT_EQ(combo->m_nCurSel, 1);
}

TEST_F(CellComboTest, EnterReportsAChangeOnceEscapeAndNoChangeReportNothing)
{
    // Unchanged: nothing.
    OpenByEnter(0, 1);
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenCombo(), nullptr);
    EXPECT_TRUE(w.stores.empty());
    EXPECT_TRUE(Grid().hasFocus());

    // Escape after a change, both kinds.
    OpenByEnter(0, 1);
    EditGrid::Key(Qt::Key_R);
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    OpenByEnter(0, 2);
    EditGrid::Type(QStringLiteral("ov"));
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenCombo(), nullptr);
    EXPECT_TRUE(w.stores.empty());

    // A change and Enter: one report each.
    w.texts[{2, 2}] = QStringLiteral("R");
    // The escaped edits above left the cells as they were, so this one starts from "Milano" again
    // and R is a real change.
    OpenByEnter(0, 1);
    EditGrid::Key(Qt::Key_R);
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    OpenByEnter(1, 2);
    EditGrid::Key(Qt::Key_End);
    // After "Rovi" the text reads "Rovigo" with "go" selected. The report has to carry the whole
    // shown text, including the completed part that was not typed.
    EditGrid::Type(QStringLiteral("ovi"));
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    // The size is checked with ASSERT since the lines below index into the vector.
    ASSERT_EQ(w.stores.size(), 2u);
    EXPECT_EQ(w.stores[0].strText, QStringLiteral("Roma"));
    EXPECT_EQ(w.stores[0].nColumnId, 1);
    EXPECT_EQ(w.stores[1].strText, QStringLiteral("Rovigo"));
    EXPECT_EQ(w.stores[1].nRow, 1);
}

TEST_F(CellComboTest, TabAndTheChooseOnlyArrowsGoOnToTheNextCell)
{
    OpenByEnter(1, 1);
    EditGrid::Key(Qt::Key_R);
    EditGrid::Key(Qt::Key_Tab);
    EditGrid::Settle();
    ASSERT_EQ(w.stores.size(), 1u) << "stored before the next editor opens";
    // Tab keeps the row and moves one column on, from the choose-only combo to the editable one.
    // OpenCombo is asked again because the earlier editor has ended.
    CGridCellCombo* next = w.OpenCombo();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->m_bEditable);
    EXPECT_EQ(next->m_nItem, 1);
    EXPECT_EQ(next->m_nSubItem, 2);
    EditGrid::Key(Qt::Key_Tab, Qt::ShiftModifier);
    EditGrid::Settle();
    ASSERT_NE(w.OpenCombo(), nullptr);
    EXPECT_EQ(w.OpenCombo()->m_nSubItem, 1);

    // Left and Right leave the choose-only kind; the editable kind moves its caret.
    EditGrid::Key(Qt::Key_Right);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenCombo(), nullptr);
    // Right moves the cell cursor to column 2 but opens no editor there, unlike Tab, which would
    // have gone straight into the next edit.
    EXPECT_EQ(Grid().GetCursorColumn(), 2);
    CGridCellCombo* editable = OpenByEnter(1, 2);
    ASSERT_NE(editable, nullptr);
    EditGrid::Key(Qt::Key_Left);
    // The same pointer shows that the edit went on without a break; a combo closed and opened anew
    // would also leave the cursor in column 2.
    EXPECT_EQ(w.OpenCombo(), editable);
    EXPECT_EQ(Grid().GetCursorColumn(), 2);
}

TEST_F(CellComboTest, TheDropListIsSortedPreselectsTheTextAndIsCappedAt100Pixels)
{
    // The mixed case tells the two sort orders apart. Compared by character code, "milano" would
    // come last, behind "Roma"; ignoring case it comes first. It also differs from the cell's
    // "Milano" only in its first letter, which tests the preselection.
    w.choices[1] = {QStringLiteral("Roma"), QStringLiteral("milano"), QStringLiteral("Monza")};
    CGridCellCombo* combo = OpenByEnter(0, 1);  // the cell shows "Milano"
    ASSERT_NE(combo, nullptr);
    ClickButton(combo);
    CGridCellComboList* list = combo->DropList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->hasFocus());
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("milano"), QStringLiteral("Monza"), QStringLiteral("Roma")}));
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().front(), list->item(0)) << "the entry equal to the text, ignoring case";
    const QRect under = combo->geometry();
    // QRect::bottomLeft is the last pixel row inside the combo, so one more is the first row
    // beneath it. The list touches the combo without a gap or an overlap.
    EXPECT_EQ(list->geometry().topLeft(), under.bottomLeft() + QPoint(0, 1));
    EXPECT_EQ(list->width(), under.width());
    // Three entries are shown in full, without empty space below the last; the height limit
    // matters only for the long list further down.
    EXPECT_EQ(list->viewport()->height(), 3 * list->ItemHeight());
    ClickButton(combo);
    EditGrid::Settle();
    EXPECT_EQ(combo->DropList(), nullptr) << "the button closes the open list";
    EXPECT_EQ(w.OpenCombo(), combo) << "and the edit goes on";
    // With the list closed, Escape goes to the combo and ends the edit. The grid must have the
    // focus again before the next Enter can open a combo with the new choices.
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    ASSERT_EQ(w.OpenCombo(), nullptr);
    ASSERT_TRUE(Grid().hasFocus());

    QStringList many;
    // Two digits with a leading zero, "Choice 00" to "Choice 39", keep the text order the same as
    // the number order.
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("Choice %1").arg(i, 2, 10, QLatin1Char('0'));
    w.choices[1] = many;
    combo = OpenByEnter(0, 1);
    ASSERT_NE(combo, nullptr);
    ClickButton(combo);
    list = combo->DropList();
    ASSERT_NE(list, nullptr);
    // The frame is added on both sides, so this comes down to a viewport of exactly 100 pixels:
    // the limit holds for the entries' area, and the frame lies outside it.
    EXPECT_EQ(list->viewport()->height() + 2 * list->frameWidth(), 100 + 2 * list->frameWidth());
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_TRUE(list->selectedItems().isEmpty()) << "no entry equals the text";
}

// The owner's choices are not in the list's sorted order: the picked entry must
// stay the current choice, by its text, wherever it sits among the owner's.
TEST_F(CellComboTest, APickedEntryIsTheCurrentChoiceThoughTheOwnersOrderDiffers)
{
    // The owner's indexes are 0 for "City 2", 1 for "City 0" and 2 for "City 1", while the sorted
    // list shows "City 0", "City 1", "City 2". No city has the same position in both, so an index
    // taken from the wrong one shows.
    w.choices[1] = {QStringLiteral("City 2"), QStringLiteral("City 0"), QStringLiteral("City 1")};
    w.texts[{1, 1}] = QStringLiteral("City 2");
    CGridCellCombo* combo = OpenByEnter(0, 1);
    ASSERT_NE(combo, nullptr);
    ClickButton(combo);
    ASSERT_NE(combo->DropList(), nullptr);
    // value(0) gives a null pointer when nothing is selected, so a missing preselection fails this
    // check instead of reading past the end.
    EXPECT_EQ(combo->DropList()->selectedItems().value(0), combo->DropList()->item(2));
    // Up twice in the sorted list: "City 0", its first entry.
    EditGrid::Key(Qt::Key_Up);
    EditGrid::Key(Qt::Key_Up);
    // Enter in the open list takes the entry and closes the list, but the edit goes on; a second
    // Enter, sent to the combo, would end it.
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    EXPECT_EQ(combo->DropList(), nullptr);
    EXPECT_EQ(Shown(combo), QStringLiteral("City 0"));
    EXPECT_EQ(combo->m_nCurSel, 1) << "the owner's index of the entry shown";
    // Down goes from the owner's index 1 to 2, "City 1". Had the list's row 0 been kept as the
    // index, Down would have led to 1 and shown "City 0" a second time.
    EditGrid::Key(Qt::Key_Down);
    EXPECT_EQ(Shown(combo), QStringLiteral("City 1")) << "the owner's next choice after City 0";

    // By the mouse: a click on an entry shows it and closes the list.
    ClickButton(combo);
    CGridCellComboList* list = combo->DropList();
    ASSERT_NE(list, nullptr);
    // visualItemRect answers in the viewport's coordinates, which is why the click is sent to the
    // viewport and not to the list.
    const QRect entry = list->visualItemRect(list->item(2));  // "City 2"
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    EditGrid::Settle();
    EXPECT_EQ(combo->DropList(), nullptr);
    EXPECT_EQ(Shown(combo), QStringLiteral("City 2"));
    EXPECT_EQ(combo->m_nCurSel, 0);
    EXPECT_TRUE(combo->hasFocus()) << "the keyboard is back in the combo";

    // Escape in the list changes nothing; F4 opens it from the keyboard.
    EditGrid::Key(Qt::Key_F4);
    ASSERT_NE(combo->DropList(), nullptr);
    EditGrid::Key(Qt::Key_Down);
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    EXPECT_EQ(combo->DropList(), nullptr);
    EXPECT_EQ(Shown(combo), QStringLiteral("City 2"));
    ASSERT_EQ(w.OpenCombo(), combo) << "Escape in the list does not end the edit";

    // From the owner's index 0, Down shows "City 0", the choice at index 1. The cell started as
    // "City 2", so Enter has a change to report, and all the picks before it add no reports of
    // their own.
    EditGrid::Key(Qt::Key_Down);
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    ASSERT_EQ(w.stores.size(), 1u);
    EXPECT_EQ(w.stores[0].strText, QStringLiteral("City 0"));
}

TEST_F(CellComboTest, TheDropListOpensAboveACellNearTheGridsBottom)
{
    QStringList many;
    for (int i = 0; i < 10; ++i)
        many << QStringLiteral("Choice %1").arg(i);
    w.choices[1] = many;
    // Higher rows push row 3, the last one, down towards the grid's bottom. The heights are worked
    // out again before the combo opens, because its place is taken from the row.
    Grid().SetRowHeight(60, false);
    Grid().RecalcRowHeights();
    CGridCellCombo* combo = OpenByEnter(3, 1);
    ASSERT_NE(combo, nullptr);
    // This is the test's precondition: with 100 pixels free under the combo the list could open
    // below, and the check at the end would say nothing about opening above.
    ASSERT_GT(combo->geometry().bottom() + 100, Grid().viewport()->height()) << "no room below";
    ClickButton(combo);
    ASSERT_NE(combo->DropList(), nullptr);
    // QRect::bottom is the last row inside the list, so adding one gives the combo's top when the
    // two touch.
    EXPECT_EQ(combo->DropList()->geometry().bottom() + 1, combo->geometry().top());
}

TEST_F(CellComboTest, TheEditableKindTakesThePickedEntryIntoItsText)
{
    CGridCellCombo* combo = OpenByEnter(0, 2);
    ASSERT_NE(combo, nullptr);
    // Alt makes the difference here: a plain Down would step to the first choice and change the
    // text.
    EditGrid::Key(Qt::Key_Down, Qt::AltModifier);
    CGridCellComboList* list = combo->DropList();
    ASSERT_NE(list, nullptr) << "Alt+Down opens the list";
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    EXPECT_EQ(combo->EditPart()->text(), QStringLiteral("R"));
    ClickButton(combo);
    list = combo->DropList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->selectedItems().isEmpty()) << "\"R\" is no entry";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EditGrid::Settle();
    EXPECT_EQ(combo->DropList(), nullptr);
    EXPECT_EQ(combo->EditPart()->text(), QStringLiteral("Rovigo"));
    // The focus has to return to the edit part, not just to the combo, so that the user can type
    // on at once.
    EXPECT_TRUE(combo->EditPart()->hasFocus());
    EXPECT_EQ(combo->m_nCurSel, 1);
    EditGrid::Key(Qt::Key_Return);
    EditGrid::Settle();
    ASSERT_EQ(w.stores.size(), 1u);
    EXPECT_EQ(w.stores[0].strText, QStringLiteral("Rovigo"));
}

TEST_F(CellComboTest, AClickInTheGridWhileTheListIsOpenEndsTheEdit)
{
    CGridCellCombo* combo = OpenByEnter(0, 1);
    ASSERT_NE(combo, nullptr);
    // Makes a change first, as an unchanged text would be dropped without a report and the commit
    // could not be seen.
    EditGrid::Key(Qt::Key_R);
    ClickButton(combo);
    ASSERT_NE(combo->DropList(), nullptr);
    w.Click(3, 3);
    EditGrid::Settle();
    EXPECT_EQ(w.OpenCombo(), nullptr);
    // The list is a child of the grid's viewport. Finding none shows that it was deleted, where a
    // hidden list would still be counted.
    EXPECT_EQ(w.grid->viewport()->findChildren<CGridCellComboList*>().size(), 0);
    ASSERT_EQ(w.stores.size(), 1u);
    EXPECT_EQ(w.stores[0].strText, QStringLiteral("Roma"));
}

TEST_F(CellComboTest, KeysStayInTheComboAndADoubleClickReachesTheOwner)
{
    int fired = 0;
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::Key_Escape),
                                     QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_R),
                                     QKeySequence(Qt::ALT | Qt::Key_F)}) {
        // The window owns the action as its parent, but a shortcut works only after the action is
        // also added to the window. The lambda counts in a local variable, so the actions may fire
        // only while the test body runs.
        auto* action = new QAction(w.window.get());
        action->setShortcut(keys);
        QObject::connect(action, &QAction::triggered, [&fired] { ++fired; });
        w.window->addAction(action);
    }
    CGridCellCombo* combo = OpenByEnter(2, 1);
    ASSERT_NE(combo, nullptr);
    // R is also a shortcut of the window here, so this key shows that a plain letter goes to the
    // search and not to the action.
    EditGrid::Key(Qt::Key_R);
    EXPECT_EQ(Shown(combo), QStringLiteral("Roma"));
    // The event goes to the label inside the combo, yet the owner must get it with the grid's row,
    // 2.
    QTest::mouseDClick(combo->LabelPart(), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(w.owner.dblClickRows.size(), 1u);
    EXPECT_EQ(w.owner.dblClickRows[0], 2);
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();

    w.texts[{3, 2}] = QStringLiteral("R");
    combo = OpenByEnter(2, 2);
    ASSERT_NE(combo, nullptr);
    EditGrid::Key(Qt::Key_End);
    // The caret stands at the end, so Delete has nothing to remove and the "R" stays to be
    // selected by Shift+Left and copied. What counts is that the window's Delete action does not
    // fire.
    EditGrid::Key(Qt::Key_Delete);
    EditGrid::Key(Qt::Key_Left, Qt::ShiftModifier);
    EditGrid::Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("R"));
    QTest::mouseDClick(combo->EditPart(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(w.owner.dblClickRows.size(), 2u);
    EditGrid::Key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(fired, 1) << "the window's Alt keys reach it";
    EditGrid::Key(Qt::Key_Escape);
    EditGrid::Settle();
    // The count still stands at the one Alt+F, so neither this Escape nor the earlier one set off
    // the window's Escape action.
    EXPECT_EQ(fired, 1);
}

// The drop button in each state: the outer frame's top-left and bottom-right
// colours, and the inner frame's (or the face where there is none).
struct ButtonCase {
    const char* name;
    // pressed means that the drop list is open, which the test brings about by a click; flat goes
    // straight into m_bFlatButton.
    bool pressed, flat;
    // Indexes for GetSysColor. Here too -1 means black, as "released, not flat" has it at the
    // bottom right.
    int outerTopLeft, outerBottomRight;
    int innerTopLeft, innerBottomRight;  // -1: black
};

TEST_F(CellComboTest, TheDropButtonIsDrawnInItsFourStates)
{
    const ButtonCase cases[] = {
        {"pressed, flat", true, true, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE},
        {"pressed, not flat", true, false, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, -1, COLOR_BTNFACE},
        {"released, flat", false, true, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE},
        {"released, not flat", false, false, COLOR_BTNFACE, -1, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
    };
    // As a pixel of a 32-bit image holds it.
    const auto colour = [](int index) { return QColor((index < 0 ? QColor(Qt::black) : GetSysColor(index)).rgb()); };
    // If the shadow or the highlight had the same colour as the face, the pixel checks could not
    // tell a frame from no frame, so the test stops here.
    ASSERT_NE(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
    ASSERT_NE(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE));
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGridCellCombo* combo = OpenByEnter(0, 1);
        ASSERT_NE(combo, nullptr);
        // Set before the picture is taken: grab paints the combo afresh, so the new value needs no
        // repaint of its own.
        combo->m_bFlatButton = c.flat;
        if (c.pressed)
            ClickButton(combo);
        ASSERT_EQ(combo->IsDropped(), c.pressed);
        const QImage image = combo->grab().toImage();
        const Rect b = combo->ButtonRect();
        // The edges are read at their middles, away from the corners where the two colours of a
        // frame meet.
        const int mid = b.Height() / 2, col = b.left + b.Width() / 2;
        EXPECT_EQ(Pixel(image, b.left, mid), colour(c.outerTopLeft));
        EXPECT_EQ(Pixel(image, col, 0), colour(c.outerTopLeft));
        // right and bottom lie just outside the button, so the outer frame's last pixels are at -
        // 1 and the inner frame's at - 2.
        EXPECT_EQ(Pixel(image, b.right - 1, mid), colour(c.outerBottomRight));
        EXPECT_EQ(Pixel(image, col, b.bottom - 1), colour(c.outerBottomRight));
        EXPECT_EQ(Pixel(image, b.left + 1, mid), colour(c.innerTopLeft));
        EXPECT_EQ(Pixel(image, col, 1), colour(c.innerTopLeft));
        EXPECT_EQ(Pixel(image, b.right - 2, mid), colour(c.innerBottomRight));
        EXPECT_EQ(Pixel(image, col, b.bottom - 2), colour(c.innerBottomRight));
        EXPECT_EQ(Pixel(image, b.left + 2, mid), colour(COLOR_BTNFACE)) << "the face inside the frames";
        bool arrow = false;
        // The arrow's exact shape is left open: one black pixel within two rows of the centre is
        // enough.
        for (int y = mid - 2; y <= mid + 2; ++y)
            arrow = arrow || Pixel(image, col, y) == QColor(Qt::black);
        EXPECT_TRUE(arrow) << "the arrow in the middle";
        // Close the list first when it is open, then the combo.
        if (c.pressed) {
            // While the list is open, the first Escape closes just the list; the one after this
            // block then reaches the combo and ends the edit.
            EditGrid::Key(Qt::Key_Escape);
            EditGrid::Settle();
        }
        EditGrid::Key(Qt::Key_Escape);
        EditGrid::Settle();
        // The next case opens its own combo in the same cell, so this one must be gone before the
        // loop goes on.
        ASSERT_EQ(w.OpenCombo(), nullptr);
    }
}

} // namespace
