#pragma once
// GridEditorLink: what an in-place editor knows of the cell it edits and how it
// reports back to its grid: the end-of-edit report, the move to a neighbouring
// cell and the double click forwarded as the grid's own.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

class CGridListCtrl;

// Directions of WM_GRIDCELL_MOVE.
namespace gridmove {
constexpr int kNextCell = 0, kPreviousCell = 1, kCursorLeft = 2, kCursorRight = 3, kRowUp = 4, kRowDown = 5;
}

// Keys held with Alt are the window's (its menus' mnemonics): an editor leaves
// them to the window's shortcuts.
inline bool IsWindowKey(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::AltModifier) != 0;
}

// Control ids of the editors and their parts.
constexpr int IDC_GRID_EDITOR = 101, IDC_GRID_EDITOR_TEXT = 102, IDC_GRID_EDITOR_LIST = 103;

class GridEditorLink final {
public:
    GridEditorLink(CGridListCtrl* grid, int nItem, int nSubItem);

    CGridListCtrl* Grid() const { return m_pGrid.data(); }
    int Item() const { return m_nItem; }
    int SubItem() const { return m_nSubItem; }

    // The edited row now: the rows may have moved under the editor (sorted,
    // inserted or removed by the owner), so the row is found again by its item
    // data; -1 when it is gone.
    int CurrentRow() const;
    // The edited column's position now, found again by its id when the columns
    // moved; -1 when it is gone.
    int CurrentColumn() const;
    // The end-of-edit report to the grid; no text means cancelled.
    void ReportEnd(const std::optional<QString>& text) const;
    // Asks the grid to continue in another cell (gridmove::...), after the editor closed.
    void SendMove(int nDirection) const;
    // A double click in the editor, reported to the grid's owner as the grid's own.
    void ForwardDoubleClick(QPoint gridPoint) const;

private:
    QPointer<CGridListCtrl> m_pGrid;
    int m_nItem;
    int m_nSubItem;
    std::uint32_t m_dwItemData = 0;
    int m_nColumnId = -1;
};
