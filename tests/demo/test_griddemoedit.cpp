// The grid's demonstration window as a person edits in it: which editor each
// column opens, and edits kept by the owner through sorting and grouping.

#include "demo/griddemo.h"
#include "gridlist/gridcellcombo.h"
#include "gridlist/gridcelledit.h"
#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridlistctrl.h"
#include "platform/profilestore.h"

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Drives the grid's cell editors by keyboard. Keys go to whichever widget has the focus, so an
// editor receives them while open and the grid gets them again once it closes. Rows are recognised
// by their item data, since sorting and grouping change their positions.
class GridDemoEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
        m_window = CreateGridDemoWindow();
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        m_grid = m_window->findChild<CGridListCtrl*>();
        ASSERT_NE(m_grid, nullptr);
        // Key() sends to the focused widget, so the grid needs the focus before the first key.
        m_grid->setFocus();
    }
    // Enter on row 0's cell at column position: the editor that opens, if any.
    QWidget* OpenByEnter(int column)
    {
        // Index -1 addresses all rows: the old selection is cleared before row 0 alone is selected
        // and focused.
        m_grid->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        m_grid->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_grid->SetCursorColumn(column);
        Key(Qt::Key_Return);
        // An opened editor takes the focus, so focus still on the grid means none opened. The
        // widget returned may be a part inside the editor, which is why Combo() searches upwards
        // from it.
        return QApplication::focusWidget() == m_grid ? nullptr : QApplication::focusWidget();
    }
    static void Key(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
        // Processing events does not reliably carry out deleteLater() here, so pending deletions
        // are delivered explicitly. Otherwise a closed editor could linger into the next step.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void Type(const QString& text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    int RowOf(std::uint32_t data) const
    {
        for (int row = 0; row < m_grid->GetItemCount(); ++row)
            if (m_grid->GetItemData(row) == data)
                return row;
        return -1;
    }
    CGridCellCombo* Combo() const
    {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (auto* combo = qobject_cast<CGridCellCombo*>(w))
                return combo;
        return nullptr;
    }

    std::unique_ptr<QWidget> m_window;
    CGridListCtrl* m_grid = nullptr;
};

TEST_F(GridDemoEditTest, EachColumnOpensItsEditor)
{
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Grid demo"));
    for (const int column : {1, 2}) {
        EXPECT_NE(qobject_cast<CGridCellEdit*>(OpenByEnter(column)), nullptr) << column;
        // The editor is closed again so that the next column starts from the grid.
        Key(Qt::Key_Escape);
    }
    EXPECT_EQ(OpenByEnter(3), nullptr) << "the phone column has no editor";

    OpenByEnter(4);
    CGridCellCombo* city = Combo();
    ASSERT_NE(city, nullptr);
    // The city can only be picked from the list, while column 5 below also accepts typed text.
    EXPECT_FALSE(city->m_bEditable);
    QStringList expected;
    for (int i = 0; i < 17; ++i)
        expected << QStringLiteral("City %1").arg(i);
    QStringList choices = city->Choices();
    EXPECT_NE(choices, expected) << "supplied out of order";
    // The number after the five characters of "City " decides, so City 2 comes before City 10,
    // which a plain text sort would reverse.
    std::sort(choices.begin(), choices.end(), [](const QString& a, const QString& b) {
        return a.mid(5).toInt() < b.mid(5).toInt();
    });
    EXPECT_EQ(choices, expected);
    Key(Qt::Key_Escape);

    OpenByEnter(5);
    ASSERT_NE(Combo(), nullptr);
    EXPECT_TRUE(Combo()->m_bEditable);
    EXPECT_GE(Combo()->Choices().size(), 2);
    Key(Qt::Key_Escape);
}

TEST_F(GridDemoEditTest, AnEditedTextStaysWithItsRowThroughSorting)
{
    // The item data is noted before the edit, because it is what finds the row again after each
    // sort.
    const std::uint32_t data = m_grid->GetItemData(0);
    ASSERT_NE(OpenByEnter(1), nullptr);
    Type(QStringLiteral("Zed"));
    Key(Qt::Key_Return);
    // The exact match also shows that typing replaces the old text and does not extend it.
    EXPECT_EQ(m_grid->GetCellText(0, 1), QStringLiteral("Zed"));
    m_grid->SortColumn(1, false);
    EXPECT_EQ(RowOf(data), 0) << "\"Zed\" comes first in descending order";
    m_grid->SortColumn(1, true);
    const int row = RowOf(data);
    EXPECT_EQ(row, m_grid->GetItemCount() - 1);
    EXPECT_EQ(m_grid->GetCellText(row, 1), QStringLiteral("Zed"));
}

TEST_F(GridDemoEditTest, APickedCityRegroupsItsRow)
{
    // The group counts at the end only hold if the row starts out in City 1.
    ASSERT_EQ(m_grid->GetCellText(0, 4), QStringLiteral("City 1"));
    OpenByEnter(4);
    ASSERT_NE(Combo(), nullptr);
    // F4 opens the list; of the two Returns, the first takes the entry and the second ends the
    // edit.
    Key(Qt::Key_F4);
    Key(Qt::Key_End);  // the last entry of the sorted list
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    // The open list is sorted as text, so its last entry is City 9 and not City 16.
    EXPECT_EQ(m_grid->GetCellText(0, 4), QStringLiteral("City 9"));

    QTest::keyClick(m_grid, Qt::Key_F3);
    ASSERT_NE(m_grid->GetCategorySet(), nullptr);
    // The closed groups show only their captions, so this collects one text per city.
    QStringList captions;
    for (int row = 0; row < m_grid->GetItemCount(); ++row)
        captions << m_grid->GetItemText(row, 0);
    // City 1 had 18 rows and loses one, leaving 17; City 9 gains it and reaches 19. The grouping
    // therefore uses the edited value.
    EXPECT_TRUE(captions.contains(QStringLiteral("Categoria: City 1 (17 elementi)"))) << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Categoria: City 9 (19 elementi)"))) << captions.join(u'|').toStdString();
    QTest::keyClick(m_grid, Qt::Key_F3);
}

} // namespace
