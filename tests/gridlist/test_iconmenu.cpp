// The icon menu: pictures by command, enabled states from the owner, the chosen command.
#include "gridlist/iconmenu.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Checks which picture of a loaded toolbar strip belongs to a command, and how a filled menu
// behaves when it is opened. The second test fills the menu, lets a callback decide by command id
// what is enabled, and then opens it, with key presses queued beforehand to choose or cancel.
void FillHeaderMenu(CIconMenu& menu)
{
    menu.AppendMenu(ID_GRID_SORT_ASCENDING, QStringLiteral("Sort ascending"));
    menu.AppendMenu(ID_GRID_SORT_DESCENDING, QStringLiteral("Sort descending"));
    menu.AppendSeparator();
    menu.AppendMenu(ID_GRID_CUSTOMIZE_COLUMNS, QStringLiteral("Customize header"));
    menu.AppendMenu(ID_GRID_COLUMN_FORMAT, QStringLiteral("Header format"));
}

TEST(IconMenu, TheStripMapsCommandsToPicturesInItsOrder)
{
    CIconMenu menu;
    EXPECT_FALSE(menu.LoadToolbar(128));
    ASSERT_TRUE(menu.LoadToolbar(IDR_GRID_TOOLBAR));
    struct Case { int command; int image; };
    // A picture's number is its place in the strip; -1 marks a command without one.
    for (const Case& c : {Case{ID_GRID_EDIT_CUT, 0}, Case{ID_GRID_EDIT_COPY, 1}, Case{ID_GRID_EDIT_PASTE, 2},
                          Case{ID_GRID_EDIT_UNDO, 3}, Case{ID_GRID_CUSTOMIZE_COLUMNS, 4},
                          Case{ID_GRID_SORT_ASCENDING, 5}, Case{ID_GRID_SORT_DESCENDING, 6},
                          Case{ID_GRID_COLUMN_FORMAT, -1}})
        EXPECT_EQ(menu.FindImage(c.command), c.image) << c.command;
}

TEST(IconMenu, OwnerDecidesWhichCommandsAreEnabledAndTheChosenOneIsReturned)
{
    CIconMenu menu;
    FillHeaderMenu(menu);
    menu.LoadToolbar(IDR_GRID_TOOLBAR);
    menu.MakeOwnerDraw();
    menu.UpdateMenuUI([](int id) { return id == ID_GRID_SORT_DESCENDING || id == ID_GRID_COLUMN_FORMAT; });
    const auto actions = menu.Menu().actions();
    // The separator counts as an action, so four commands make five, and the two after it sit at 3
    // and 4.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_TRUE(actions[4]->isEnabled());

    // Down to the first enabled command, then Enter.
    QTimer::singleShot(0, [&menu] {
        QTest::keyClick(&menu.Menu(), Qt::Key_Down);
        QTest::keyClick(&menu.Menu(), Qt::Key_Return);
    });
    // TrackPopupMenu returns only when the menu closes, so the keys had to be queued before it;
    // the timer fires while the menu is open.
    EXPECT_EQ(menu.TrackPopupMenu(QPoint(10, 10)), ID_GRID_SORT_DESCENDING);

    QTimer::singleShot(0, [&menu] { QTest::keyClick(&menu.Menu(), Qt::Key_Escape); });
    EXPECT_EQ(menu.TrackPopupMenu(QPoint(10, 10)), 0);
}

} // namespace
