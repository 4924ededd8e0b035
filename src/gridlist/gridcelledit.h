#pragma once
// CGridCellEdit: the in-place text editor laid over one grid cell. It reports a
// changed text once when it closes (Enter, a click elsewhere, Tab, an arrow out of
// the text), nothing after Escape, and closes itself; Tab, Shift+Tab and the arrows
// then ask the grid to go on in a neighbouring cell.

#include "gridlist/grideditorlink.h"
#include "platform/drawcontext.h"

#include <QLineEdit>
#include <optional>

class CGridListCtrl;

class CGridCellEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridCellEdit)
public:
    CGridCellEdit(CGridListCtrl* grid, int nItem, int nSubItem, const QString& strInitial, bool bByMouse);
    ~CGridCellEdit() override;

    // Lays the editor over rc (the grid viewport's coordinates) with the text
    // aligned as the column (LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER), in the grid's font.
    void Create(int nAlign, const Rect& rc);
    void SetTextColor(const QColor& color);
    // Puts the text in and takes the keyboard: all of it selected, or, started by a
    // mouse click, the caret where the click at clickGlobal was.
    void Start(std::optional<QPoint> clickGlobal);

    // Reports the text when it differs from the initial one (none when cancelled), once.
    void CommitText();
    // Commits, unless cancelled, and closes; nothing once closed.
    void EndEdit();

    bool m_bByMouse;
    int m_nItem;
    int m_nSubItem;
    QString m_strInitial;
    bool m_bCancelled = false;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The keys the editor acts on before any accelerator of the window sees them.
    static bool ClaimsKey(const QKeyEvent& key);
    // Widens the editor when the text no longer fits: to the grid's right edge at
    // once, and then with the text.
    void Grow();
    // Commits, closes and asks the grid to go on in direction (gridmove::...).
    void ExitTo(int nDirection);
    // Gives the keyboard back to the grid and goes (deleted from the event loop).
    void Close();

    GridEditorLink m_link;
    bool m_bReported = false;
    bool m_bClosed = false;
};
