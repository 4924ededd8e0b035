// The main window without a mouse: the list shows a focused row as soon as it has
// the keyboard, Tab reaches the header, whose items Left, Right and Enter use,
// and Shift+F10 or the Menu key open the header's menu there and the Action
// menu in the list.
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "gridlist/gridheaderctrl.h"
#include "model/pelmoradoc.h"
#include "support/apptesthelpers.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// Presses key in widget and returns the texts of the popup menu it opened (closed again).
QStringList MenuOpenedBy(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QStringList texts;
    bool opened = false;
    // The timer is armed before the key press, so it can fire even if the menu runs its own event
    // loop inside keyClick. Armed afterwards, it could not run until such a menu had closed.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
        // Closing the popup lets a blocking menu return, so that keyClick can come back.
        menu->close();
    });
    QTest::keyClick(widget, key, modifiers);
    // If the key opened no menu, the timer is still pending here. It has to fire before the
    // function returns, as the lambda refers to the locals texts and opened.
    QApplication::processEvents();
    // The marker text tells a missing menu from one that opened without items, which gives an
    // empty list.
    return opened ? texts : QStringList{QStringLiteral("<no menu>")};
}

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance({QStringLiteral("pelmora")}));
        CPelmoraDoc& doc = *m_app.GetView()->GetDocument();
        // The names are added out of order, so that a sort in either direction changes the rows.
        for (const char* last : {"Kowalski", "Adams", "Novak"}) {
            CPerson person;
            person.SetField(CPerson::LastName, last);
            doc.m_arrPersons.push_back(person);
        }
        // The persons went straight into the array, so the views have to be told before the list
        // can show them.
        doc.UpdateAllViews(nullptr);
        // A widget has the keyboard focus only while its window is active, so activation comes
        // before setFocus.
        QApplication::setActiveWindow(m_app.Frame());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_app.Frame()));
        List().setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(List().hasFocus());
    }
    CContactListCtrl& List() const { return m_app.GetView()->List(); }

    AppTestEnvironment m_env;
    CPelmoraApp m_app;
};

TEST_F(KeyboardTest, TheListShowsAFocusedRowAsSoonAsItHasTheKeyboard)
{
    EXPECT_EQ(List().GetNextItem(-1, LVNI_FOCUSED), 0);
    EXPECT_EQ(List().GetSelectedCount(), 0) << "focus only, the selection is the user's";
}

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenTheActionMenuInTheList)
{
    const QStringList action{QStringLiteral("&Dial"), QStringLiteral("&E-Mail")};
    EXPECT_EQ(MenuOpenedBy(&List(), Qt::Key_F10, Qt::ShiftModifier), action);
    EXPECT_EQ(MenuOpenedBy(&List(), Qt::Key_Menu), action);
    // F10 without Shift must not open the menu, which shows that the modifier counts.
    EXPECT_EQ(MenuOpenedBy(&List(), Qt::Key_F10), QStringList{QStringLiteral("<no menu>")});
}

TEST_F(KeyboardTest, TabReachesTheHeaderWhereKeysSortAndOpenItsMenu)
{
    HeaderCtrl* header = List().GetHeaderCtrl();
    QTest::keyClick(&List(), Qt::Key_Tab);
    ASSERT_TRUE(header->hasFocus());
    EXPECT_EQ(header->GetFocusItem(), 0);

    // The focus starts at item 0, so two steps to the right end at item 2.
    QTest::keyClick(header, Qt::Key_Right);
    QTest::keyClick(header, Qt::Key_Right);
    ASSERT_EQ(header->GetFocusItem(), 2);
    // The cell texts below are read from column 2, so it must hold the last names.
    ASSERT_EQ(List().GetColumnId(2), CPerson::LastName);
    QTest::keyClick(header, Qt::Key_Return);
    const QStringList sorted{List().GetCellText(0, 2), List().GetCellText(1, 2), List().GetCellText(2, 2)};
    // Both directions pass, but the order of insertion, Kowalski, Adams, Novak, matches neither.
    EXPECT_TRUE(sorted == (QStringList{"Adams", "Kowalski", "Novak"}) || sorted == (QStringList{"Novak", "Kowalski", "Adams"}))
        << "Enter sorts as a click does: " << sorted.join(u',').toStdString();

    const QStringList headerMenu{QStringLiteral("Sort ascending"), QStringLiteral("Sort descending"),
                                 QStringLiteral("Customize header"), QStringLiteral("Header format")};
    EXPECT_EQ(MenuOpenedBy(header, Qt::Key_F10, Qt::ShiftModifier), headerMenu);
    EXPECT_EQ(List().GetHeaderMenuColumn(), 2) << "the menu is the focused item's";

    QTest::keyClick(header, Qt::Key_End);
    EXPECT_EQ(header->GetFocusItem(), header->GetItemCount() - 1);
    // Right on the last item stays there and does not wrap round to item 0.
    QTest::keyClick(header, Qt::Key_Right);
    EXPECT_EQ(header->GetFocusItem(), header->GetItemCount() - 1);

    // The offscreen platform gives no window the activation back after a popup.
    QApplication::setActiveWindow(m_app.Frame());
    header->setFocus();
    ASSERT_TRUE(header->hasFocus());
    // Qt reports Shift+Tab as Key_Backtab, so the test sends that key and not Key_Tab with Shift.
    QTest::keyClick(header, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(List().hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

} // namespace
