#pragma once
// ListCtrl: a report-mode list whose rows carry item data, an image, state
// bits and per-column texts (or the text-callback marker answered by the
// owner), drawn row by row by the subclass, with a header, selection, focus,
// keyboard movement, scrolling, hit testing, item rectangles and item sort.
//
// Coordinates are those of the viewport, which holds the header at its top:
// the first visible row starts at y = GetHeaderHeight().
//
// Notifications go first to the control itself (the protected virtuals
// On...), whose default implementations pass them to the owner (ListCtrlOwner);
// a subclass extends a notification and calls the base to let the owner see it.

#include "platform/drawcontext.h"
#include "platform/headerctrl.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <vector>

class ImageList;

// List styles.
constexpr unsigned LVS_REPORT = 0x0001, LVS_SINGLESEL = 0x0004, LVS_SHOWSELALWAYS = 0x0008,
                   LVS_OWNERDRAWFIXED = 0x0400;
// Item state bits.
constexpr unsigned LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002, LVIS_CUT = 0x0004,
                   LVIS_DROPHILITED = 0x0008, LVIS_OVERLAYMASK = 0x0F00, LVIS_STATEIMAGEMASK = 0xF000;
// GetNextItem flags.
constexpr unsigned LVNI_ALL = 0x0000, LVNI_FOCUSED = 0x0001, LVNI_SELECTED = 0x0002;
// GetItemRect codes.
constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2;
// HitTest flags.
constexpr unsigned LVHT_NOWHERE = 0x0001, LVHT_ONITEMICON = 0x0002, LVHT_ONITEMLABEL = 0x0004,
                   LVHT_ONITEMSTATEICON = 0x0008, LVHT_ONITEM = 0x000E;
// Column formats.
constexpr int LVCFMT_LEFT = 0x0000, LVCFMT_RIGHT = 0x0001, LVCFMT_CENTER = 0x0002, LVCFMT_JUSTIFYMASK = 0x0003;
// Image lists.
constexpr int LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
// Display-info masks.
constexpr unsigned LVIF_TEXT = 0x0001, LVIF_IMAGE = 0x0002;
// Image index answered by the owner.
constexpr int I_IMAGECALLBACK = -1;
// Owner-draw item states.
constexpr unsigned ODS_SELECTED = 0x0001, ODS_FOCUS = 0x0010;

class ListCtrl;

// Whether a row opens and closes like a tree node (a group's heading row).
enum class RowExpansion { None, Collapsed, Expanded };

// The owner's answer to a text or image the list does not store.
struct DispInfo {
    unsigned mask = 0;       // LVIF_TEXT and/or LVIF_IMAGE: what is asked
    int iItem = -1;
    int iSubItem = 0;        // column position
    std::uint32_t lParam = 0;
    QString text;            // answer for LVIF_TEXT
    int iImage = 0;          // answer for LVIF_IMAGE
};

struct ListNotify {
    int iItem = -1;          // row under the pointer, -1 for none
    int iSubItem = 0;
    QPoint ptAction;         // viewport coordinates
};

struct ItemChange {
    int iItem = -1;
    unsigned uOldState = 0;
    unsigned uNewState = 0;
};

struct LabelEdit {
    int iItem = -1;
    int iSubItem = 0;                 // column position
    std::optional<QString> text;      // absent when the edit was cancelled
};

struct ListColumn {
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    QString text;
    int iSubItem = 0;
};

// One row to draw.
struct DrawItemStruct {
    DrawContext& dc;
    int itemID;
    unsigned itemState;     // ODS_SELECTED, ODS_FOCUS
    Rect rcItem;            // the row's bounds
    std::uint32_t itemData;
};

// The window that owns a list and hears its notifications after the list itself.
class ListCtrlOwner {
public:
    virtual ~ListCtrlOwner() = default;
    // Texts and images stored as the callback marker (LVN_GETDISPINFO).
    virtual void OnListGetDispInfo(ListCtrl& list, DispInfo& info) { (void)list; (void)info; }
    virtual void OnListClick(ListCtrl& list, const ListNotify& n) { (void)list; (void)n; }
    virtual void OnListDblClk(ListCtrl& list, const ListNotify& n) { (void)list; (void)n; }
    virtual void OnListKeyDown(ListCtrl& list, int key) { (void)list; (void)key; }
    virtual void OnListColumnClick(ListCtrl& list, int column) { (void)list; (void)column; }
    virtual void OnListItemChanged(ListCtrl& list, const ItemChange& c) { (void)list; (void)c; }
    virtual void OnListEndLabelEdit(ListCtrl& list, const LabelEdit& e) { (void)list; (void)e; }
    // A true result refuses the tracking or the width change.
    virtual bool OnListHeaderBeginTrack(ListCtrl& list, int pos) { (void)list; (void)pos; return false; }
    virtual bool OnListHeaderItemChanging(ListCtrl& list, int pos, int w) { (void)list; (void)pos; (void)w; return false; }
    virtual void OnListHeaderRClick(ListCtrl& list, QPoint globalPos) { (void)list; (void)globalPos; }
    // Shift+F10 or the Menu key in the list: the focused row's menu, shown at globalPos.
    virtual void OnListContextMenu(ListCtrl& list, QPoint globalPos) { (void)list; (void)globalPos; }
};

class ListCtrl : public QAbstractScrollArea, private HeaderListener {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListCtrl)
public:
    explicit ListCtrl(QWidget* parent = nullptr);
    ~ListCtrl() override;

    void SetOwner(ListCtrlOwner* owner) { m_pOwner = owner; }
    ListCtrlOwner* GetOwner() const { return m_pOwner; }
    void SetDlgCtrlID(int id) { m_nCtrlId = id; }
    int GetDlgCtrlID() const { return m_nCtrlId; }

    unsigned GetListStyle() const { return m_dwStyle; }
    void ModifyListStyle(unsigned remove, unsigned add);

    // Rows.
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Inserts a row with callback texts at index (clamped to the end); returns its index.
    int InsertItem(int index, std::uint32_t lParam, int image = 0);
    // Inserts a row whose first-column text is text.
    int InsertItem(int index, const QString& text, std::uint32_t lParam = 0);
    bool DeleteItem(int row);
    // Inserts one callback-text row per word of data at index (clamped to the end),
    // in that order, in one step; returns the index of the first.
    int InsertItems(int index, const std::vector<std::uint32_t>& data);
    // Deletes count rows from first on (clipped to the rows there are), in one step.
    void DeleteItems(int first, int count);
    void DeleteAllItems();
    void ReserveItems(int count);
    // Replaces every row by a row of callback texts per item data, in that order,
    // none selected or focused: one repaint and one scroll-bar update for them all.
    void SetItemsData(const std::vector<std::uint32_t>& itemData);
    // Gives every row the item data newData[its data] in one pass, and drops the
    // rows whose new data is 0; the rows that stay keep their order, state and
    // texts, and the list keeps its scroll position. Data beyond newData is kept.
    void RemapItemsData(const std::vector<std::uint32_t>& newData);
    std::uint32_t GetItemData(int row) const;
    bool SetItemData(int row, std::uint32_t data);
    int GetItemImage(int row) const;         // asks the owner for I_IMAGECALLBACK
    bool SetItemImage(int row, int image);
    unsigned GetItemState(int row, unsigned mask) const;
    bool SetItemState(int row, unsigned state, unsigned mask);  // row -1: every row
    // The first row after start (-1: from the top) with all of flags' states.
    int GetNextItem(int start, unsigned flags) const;
    int GetSelectedCount() const;

    // Texts, by column position. A text not stored is the callback marker.
    QString GetItemText(int row, int column) const;
    bool SetItemText(int row, int column, const QString& text);
    bool SetItemTextCallback(int row, int column);
    bool IsItemTextCallback(int row, int column) const;

    // Columns, stored in the header's items.
    HeaderCtrl* GetHeaderCtrl() const { return m_pHeader; }
    int InsertColumn(int pos, const ListColumn& column);
    virtual bool DeleteColumn(int pos);
    bool GetColumn(int pos, ListColumn& column) const;
    bool SetColumn(int pos, const ListColumn& column);
    int GetColumnWidth(int pos) const;
    bool SetColumnWidth(int pos, int width);
    int GetHeaderHeight() const;

    // Geometry.
    int GetItemHeight() const { return m_cyItem; }
    bool GetItemRect(int row, Rect& rc, int code) const;
    int HitTest(QPoint pt, unsigned* flags = nullptr) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    bool EnsureVisible(int row, bool partialOk);
    // Scrolls by dx pixels horizontally and dy pixels (rounded to rows) vertically.
    bool Scroll(QSize delta);
    int GetScrollX() const;
    int ClientWidth() const;
    int ClientHeight() const;

    // Sorts the rows by a comparison of their item data (negative: a before b).
    bool SortItems(const std::function<int(std::uint32_t a, std::uint32_t b)>& compare);
    // Puts the rows in a new order: row i becomes the row that was at order[i].
    // False, with nothing moved, when order is not a permutation of the rows.
    bool ArrangeItems(const std::vector<std::uint32_t>& order);

    // Colours and image lists.
    virtual void SetBkColor(const QColor& color);
    QColor GetBkColor() const { return m_crListBk; }
    virtual void SetTextBkColor(const QColor& color);
    QColor GetTextBkColor() const { return m_crListTextBk; }
    virtual void SetTextColor(const QColor& color);
    QColor GetTextColor() const { return m_crListText; }
    virtual void SetImageList(ImageList* list, int which);   // not owned
    ImageList* GetImageList(int which) const;

    // Redraw and invalidation.
    void SetRedraw(bool redraw);
    bool IsRedrawOn() const { return m_bRedraw; }
    virtual void InvalidateRect(const Rect& rc, bool erase = true);
    void Invalidate(bool erase = true);
    void RedrawItems(int first, int last);
    // The drag rectangle shown over the list (empty: none), drawn as a 2-pixel frame.
    void SetDragFrame(const Rect& rc);
    Rect GetDragFrame() const { return m_rcDragFrame; }

    // Asks the subclass for the row height again.
    void RemeasureItems();
    // Called by in-place editors when an edit of (row, column) ended.
    void NotifyEndLabelEdit(const LabelEdit& edit);

    // What assistive technology reads (listctrlaccessible.h): a cell's text as
    // shown, a row's longer description, the column whose cell has the focus
    // in the focused row, and whether a row is an open or closed group heading.
    virtual QString AccessibleCellText(int row, int column) const { return GetItemText(row, column); }
    virtual QString AccessibleRowDescription(int row) const { (void)row; return {}; }
    virtual int AccessibleFocusColumn() const { return 0; }
    // The cell's rectangle in viewport coordinates.
    virtual Rect AccessibleCellRect(int row, int column) const;
    virtual RowExpansion AccessibleRowExpansion(int row) const { (void)row; return RowExpansion::None; }

protected:
    // Replaces the header with header (owned from now on), keeping the items.
    void SetHeaderCtrl(HeaderCtrl* header);

    // Owner drawing. The default draws the row's texts plainly.
    virtual void DrawItem(const DrawItemStruct& item);
    virtual int MeasureItem() const;
    // Erases the part of the update area not covered by rows; true when erased.
    virtual bool OnEraseBkgnd(DrawContext& dc, const Rect& area);
    virtual void OnSize(int cx, int cy);

    // Notifications, the control first; the defaults pass them to the owner.
    virtual void OnGetDispInfo(DispInfo& info) const;
    virtual void OnNotifyClick(const ListNotify& n);
    virtual void OnNotifyDblClk(const ListNotify& n);
    // Returns true when the key was consumed (no owner notification, no default movement).
    virtual bool OnNotifyKeyDown(int key);
    virtual void OnColumnClick(int column);
    virtual void OnItemChanged(const ItemChange& change);
    virtual void OnEndLabelEdit(const LabelEdit& edit);
    // A true result refuses.
    virtual bool OnHeaderBeginTrack(int pos);
    virtual bool OnHeaderItemChanging(int pos, int newWidth);
    // A true result means handled: the column is not sized to its contents.
    virtual bool OnHeaderDividerDblClick(int pos);
    virtual void OnHeaderRClick(QPoint globalPos);
    // The double click in the list; the default notifies (OnNotifyDblClk).
    virtual void OnLButtonDblClk(QPoint pt);

    void SetFocusIfNeeded();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Texts stored for a row, by column position; absent positions are callbacks.
    using ItemTexts = std::vector<std::pair<int, QString>>;
    struct Item {
        std::uint32_t lParam = 0;
        std::int32_t iImage = 0;
        std::uint32_t state = 0;
        std::unique_ptr<ItemTexts> texts;
    };

    bool IsValidRow(int row) const { return row >= 0 && row < GetItemCount(); }
    const QString* StoredText(int row, int column) const;
    void ChangeState(int row, unsigned state, unsigned mask);
    void SelectOnly(int row);
    void SelectRange(int from, int to);
    void MoveFocusTo(int row, Qt::KeyboardModifiers modifiers);
    void UpdateScrollBars();
    // Row inserts and deletes only mark the scroll bars; one update follows from
    // the event loop, or at once before anything reads or moves the scroll position.
    void ScheduleScrollBarUpdate();
    void FlushScrollBarUpdate();
    void LayoutHeader();
    void InvalidateRow(int row);
    // After rows changed places: the focus row found again, the list repainted.
    void RowsMoved();
    void ShiftColumnTexts(int pos, int delta);

    // HeaderListener
    bool HeaderBeginTrack(int pos) override;
    bool HeaderItemChanging(int pos, int newWidth) override;
    void HeaderItemChanged(int pos) override;
    void HeaderItemClick(int pos) override;
    bool HeaderDividerDblClick(int pos) override;
    void HeaderRClick(QPoint globalPos) override;
    void HeaderFocusItemChanged(int pos) override;
    // Where the keyboard's context menu opens: under the focused row's start.
    QPoint ContextMenuPoint() const;

    std::vector<Item> m_items;
    // Rows in the selected state: "is anything selected" (asked on every command
    // update) must not walk a list of a million rows.
    int m_nSelected = 0;
    HeaderCtrl* m_pHeader = nullptr;
    ListCtrlOwner* m_pOwner = nullptr;
    ImageList* m_pImageSmall = nullptr;
    ImageList* m_pImageState = nullptr;
    ImageList* m_pImageNormal = nullptr;
    unsigned m_dwStyle = LVS_REPORT | LVS_OWNERDRAWFIXED;
    int m_nCtrlId = 0;
    int m_cyItem = 17;
    int m_nFocused = -1;
    int m_nAnchor = -1;
    int m_nPressedRow = -1;
    bool m_bPressed = false;
    bool m_bRedraw = true;
    bool m_bScrollBarsPending = false;
    QColor m_crListBk, m_crListTextBk, m_crListText;
    Rect m_rcDragFrame;
};
