#pragma once
// HeaderCtrl: the header row of a report list: items with caption, format,
// width and item data; divider tracking with veto hooks, clicks, right click,
// divider double click, and owner drawing of items marked HDF_OWNERDRAW.

#include "platform/drawcontext.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

constexpr int HDF_LEFT = 0x0000, HDF_RIGHT = 0x0001, HDF_CENTER = 0x0002, HDF_JUSTIFYMASK = 0x0003,
              HDF_STRING = 0x4000, HDF_OWNERDRAW = 0x8000;
// Hit-test results.
constexpr unsigned HHT_NOWHERE = 0x0001, HHT_ONHEADER = 0x0002, HHT_ONDIVIDER = 0x0004,
                   HHT_TORIGHT = 0x0800;

struct HeaderItem {
    QString text;
    int fmt = HDF_LEFT | HDF_STRING;
    int cxy = 0;            // width in pixels
    std::intptr_t lParam = 0; // item data; the list keeps the column's sub-item number here
};

// One owner-drawn item to paint.
struct HeaderDrawItem {
    DrawContext& dc;
    int itemID;   // position
    bool pressed;
    Rect rcItem;  // header client coordinates
};

// What the header tells the list it belongs to. A true result of the first
// two refuses the tracking or the width change; of the divider double click,
// that it was handled (no automatic sizing).
class HeaderListener {
public:
    virtual ~HeaderListener() = default;
    virtual bool HeaderBeginTrack(int pos) = 0;
    virtual bool HeaderItemChanging(int pos, int newWidth) = 0;
    virtual void HeaderItemChanged(int pos) = 0;
    virtual void HeaderItemClick(int pos) = 0;
    virtual bool HeaderDividerDblClick(int pos) = 0;
    virtual void HeaderRClick(QPoint globalPos) = 0;
    // The item with the keyboard focus moved to pos (the header has the focus).
    virtual void HeaderFocusItemChanged(int pos) { (void)pos; }
};

class HeaderCtrl : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeaderCtrl)
public:
    // Half width of the zone around an item's right edge that counts as its divider.
    static constexpr int kDividerZone = 4;

    explicit HeaderCtrl(QWidget* parent = nullptr);
    ~HeaderCtrl() override;

    void SetListener(HeaderListener* listener) { m_pListener = listener; }

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Inserts at pos (clamped to 0..count); returns the position, -1 when pos is negative.
    int InsertItem(int pos, const HeaderItem& item);
    bool DeleteItem(int pos);
    bool GetItem(int pos, HeaderItem& item) const;
    bool SetItem(int pos, const HeaderItem& item);
    const HeaderItem* Item(int pos) const;
    bool SetItemWidth(int pos, int width);
    int GetItemWidth(int pos) const;
    bool SetItemFormat(int pos, int fmt);
    bool SetItemText(int pos, const QString& text);
    int TotalWidth() const;

    // Rectangle of the item at pos in header coordinates; an empty rect when out of range.
    Rect GetItemRect(int pos) const;
    // Position of the item under pt, -1 for none; flags receives HHT_ bits.
    int HitTest(QPoint pt, unsigned* flags = nullptr) const;
    // Position whose divider lies within kDividerZone of x, -1 for none.
    int DividerAt(int x) const;

    int DefaultHeight() const;
    QSize sizeHint() const override;

    // The item that Left and Right move between while the header has the keyboard
    // focus (reached with Tab): Space or Enter clicks it, Shift+F10 or the Menu key
    // opens its context menu.
    int GetFocusItem() const { return m_nFocusItem; }

protected:
    // Draws an item marked HDF_OWNERDRAW; the default draws it as a plain item.
    virtual void DrawItem(const HeaderDrawItem& item);
    // Chooses the cursor for a move without buttons at pt (sizing cursor over dividers).
    virtual void UpdateCursor(QPoint pt);
    // Paints item pos the way the header draws items that are not owner-drawn.
    void DrawPlainItem(DrawContext& dc, int pos, bool pressed, const Rect& rc);
    int PressedItem() const { return m_state == State::Pressed && m_bPressedInside ? m_nActive : -1; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetFocusItem(int pos);

    enum class State { Idle, Pressed, Tracking };

    std::vector<HeaderItem> m_items;
    HeaderListener* m_pListener = nullptr;
    State m_state = State::Idle;
    int m_nActive = -1;          // pressed or tracked item
    bool m_bPressedInside = false;
    int m_nTrackOffset = 0;      // distance from the pointer to the tracked divider
    int m_nFocusItem = 0;
};
