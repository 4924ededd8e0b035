#pragma once
// CGridHeaderCtrl: the grid's header: draws its items with a 3-D sort arrow,
// keeps the sort direction per position, refuses sizing of fixed-width
// columns, and lets the user drag a column to another place.

#include "platform/headerctrl.h"

#include <cstdint>
#include <functional>
#include <vector>

class ImageList;
class ListCtrl;

class CGridHeaderCtrl final : public HeaderCtrl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridHeaderCtrl)
public:
    // list is the list the header belongs to; the drag rectangle is drawn on it.
    explicit CGridHeaderCtrl(ListCtrl& list);
    ~CGridHeaderCtrl() override;

    // Stores position and direction (1 ascending), marks the item owner-drawn,
    // sets its direction bit; returns the previous sorted position.
    int SetSortColumn(int nColumn, int nDir);
    int GetSortColumn() const { return m_nSortColumn; }
    int GetSortDir() const { return m_nSortDir; }
    bool IsSortAscending(int nColumn) const;
    void SetSortAscending(int nColumn, bool bAscending);
    void SetMoveCallback(std::function<void(int&, int&)> callback) { m_pfnMoveColumn = std::move(callback); }
    bool IsDividerSizable(int x) const;
    void SetImageList(ImageList* list) { m_pImageList = list; }

    bool IsDragging() const { return m_bDragging; }
    int GetDragTo() const { return m_nDragTo; }
    Rect GetMarkerRect() const { return m_rcMarker; }

    std::uint32_t m_dwAscendingMask = 0, m_dwNoArrowMask = 0, m_dwFixedWidthMask = 0;
    bool m_bDragEnabled = true;

protected:
    void DrawItem(const HeaderDrawItem& item) override;
    void UpdateCursor(QPoint pt) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void StartDrag();
    void TrackDrag(QPoint pt);
    void EndDrag();
    int InsertionPosition(int x, int* pLeftEdge) const;
    void DrawSortArrow(DrawContext& dc, const Rect& rc, int s) const;
    int ItemId(int pos) const;

    ListCtrl& m_list;
    int m_nSortColumn = -1;
    int m_nSortDir = 0;
    ImageList* m_pImageList = nullptr;
    bool m_bDragArmed = false;
    bool m_bDragging = false;
    std::vector<int> m_pnWidths;
    int m_nDragFrom = -1;
    int m_nDragTo = -1;
    int m_nMarkerX = -1;          // left edge of the insertion marker shown, -1 none
    Rect m_rcMarker;
    std::function<void(int&, int&)> m_pfnMoveColumn;
    Rect m_rcDragImage;
    Rect m_rcLastDrag;
    bool m_bSizeCursor = true;
};
