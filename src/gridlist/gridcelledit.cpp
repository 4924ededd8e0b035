/*
 * Runs one text edit over a grid cell, from placing the caret to deleting the widget. Enter, Tab,
 * an arrow out of the text, focus loss and EndEdit lead to CommitText and then Close; Escape goes
 * straight to Close. CommitText reports through m_link, while Close gives the focus back and
 * schedules deletion. Closing moves the focus and so re-enters focusOutEvent, which is why
 * m_bReported and m_bClosed are set before the calls they guard. Create comes before Start,
 * because a click is mapped through the editor's geometry.
 */
#include "gridlist/gridcelledit.h"

#include "gridlist/grideditmenu.h"
#include "gridlist/gridlistctrl.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

CGridCellEdit::CGridCellEdit(CGridListCtrl* grid, int nItem, int nSubItem, const QString& strInitial, bool bByMouse)
    : QLineEdit(grid->viewport()), m_bByMouse(bByMouse), m_nItem(nItem), m_nSubItem(nSubItem),
      m_strInitial(strInitial), m_link(grid, nItem, nSubItem)
{
    setObjectName(QString::number(IDC_GRID_EDITOR));
    setFrame(false);
    setFont(grid->font());
    connect(this, &QLineEdit::textEdited, this, &CGridCellEdit::Grow);
}

CGridCellEdit::~CGridCellEdit() = default;

void CGridCellEdit::Create(int nAlign, const Rect& rc)
{
    // Right and centred columns keep their alignment while the text is edited.
    const Qt::Alignment horizontal = nAlign == LVCFMT_RIGHT ? Qt::AlignRight
                                     : nAlign == LVCFMT_CENTER ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignVCenter);
    setGeometry(rc.ToQRect());
    show();
}

void CGridCellEdit::SetTextColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, color);
    setPalette(colours);
}

void CGridCellEdit::Start(std::optional<QPoint> clickGlobal)
{
    setText(m_strInitial);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    if (m_bByMouse) {
        // The click is in screen coordinates and has to be mapped into the editor; without one,
        // the present mouse position serves.
        const QPoint click = mapFromGlobal(clickGlobal.value_or(QCursor::pos()));
        deselect();
        setCursorPosition(cursorPositionAt(click));
    }
}

void CGridCellEdit::CommitText()
{
    if (m_bReported)
        return;
    const QString current = text();
    // An unchanged text leaves m_bReported false, so a later call can still report a change.
    if (current == m_strInitial)
        return;
    m_bReported = true;
    m_link.ReportEnd(m_bCancelled ? std::nullopt : std::optional<QString>(current));
}

void CGridCellEdit::EndEdit()
{
    if (m_bClosed)
        return;
    if (!m_bCancelled)
        CommitText();
    Close();
}

bool CGridCellEdit::ClaimsKey(const QKeyEvent& key)
{
    if (IsWindowKey(key.modifiers()))
        return false;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return (key.modifiers() & Qt::ControlModifier) != 0;
    }
}

bool CGridCellEdit::event(QEvent* event)
{
    // Accepting ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
    // firing a shortcut bound to it.
    if (event->type() == QEvent::ShortcutOverride && ClaimsKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // Tab moves between cells, not between the window's widgets.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CGridCellEdit::keyPressEvent(QKeyEvent* event)
{
    event->accept();  // no key goes on to the list beneath
    switch (event->key()) {
    case Qt::Key_Left:
        // With a selection, Left only collapses it; the cell is left when the caret already stands
        // at 0 with nothing selected.
        if (!hasSelectedText() && cursorPosition() == 0)
            return ExitTo(gridmove::kCursorLeft);
        break;
    case Qt::Key_Right:
        if (!hasSelectedText() && cursorPosition() == text().length())
            return ExitTo(gridmove::kCursorRight);
        break;
    case Qt::Key_Up: return ExitTo(gridmove::kRowUp);
    case Qt::Key_Down: return ExitTo(gridmove::kRowDown);
    case Qt::Key_Escape:
        m_bCancelled = true;
        Close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CommitText();
        Close();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        return ExitTo(back ? gridmove::kPreviousCell : gridmove::kNextCell);
    }
    default: break;
    }
    QLineEdit::keyPressEvent(event);
    // QLineEdit ignores keys it has no use for, which would pass them to the parent, so the event
    // is accepted again.
    event->accept();
}

void CGridCellEdit::Grow()
{
    CGridListCtrl* grid = m_link.Grid();
    if (!grid)
        return;
    // A 120 pixel text needs 125. An editor 80 wide at left 40 in a 300 pixel viewport then gets
    // max(165, 300) - 40 = 260, and stays so until the text needs more.
    const int need = QFontMetrics(font()).horizontalAdvance(text()) + 5;
    if (need <= width())
        return;
    const QRect now = geometry();
    const int right = std::max(now.left() + need, grid->viewport()->width());
    setGeometry(now.left(), now.top(), right - now.left(), now.height());
}

void CGridCellEdit::ExitTo(int nDirection)
{
    CommitText();
    // The copy lets the move be sent after Close without relying on this editor's members.
    const GridEditorLink link = m_link;
    Close();
    link.SendMove(nDirection);
}

void CGridCellEdit::Close()
{
    if (m_bClosed)
        return;
    // Set before setFocus, which calls focusOutEvent at once; that handler must find the editor
    // closed and do nothing.
    m_bClosed = true;
    if (hasFocus())
        if (CGridListCtrl* grid = m_link.Grid())
            grid->setFocus(Qt::OtherFocusReason);
    hide();
    // Deletion is deferred because an event handler of this object is usually still running.
    deleteLater();
}

void CGridCellEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the context menu) or another active window leaves the edit open.
    if (m_bClosed || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (!m_bCancelled)
        CommitText();
    Close();
}

void CGridCellEdit::mousePressEvent(QMouseEvent* event)
{
    if (!grideditmenu::OnPress(*this, *event))
        QLineEdit::mousePressEvent(event);
}

void CGridCellEdit::contextMenuEvent(QContextMenuEvent* event)
{
    grideditmenu::OnContextMenu(*this, *event, mapToGlobal(cursorRect().bottomLeft()));
}

void CGridCellEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // The position is relative to the editor and is converted to the viewport's coordinates before
    // it is passed on.
    if (CGridListCtrl* grid = m_link.Grid())
        m_link.ForwardDoubleClick(mapTo(grid->viewport(), event->position().toPoint()));
}
