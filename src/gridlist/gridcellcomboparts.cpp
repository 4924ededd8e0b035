/*
 * Runs the parts that take typing, show the text and offer the choices of an in-place combo cell
 * editor. The edit part completes typed text from the combo's choices and hands Enter, Escape, Tab
 * and the drop keys to the combo's filter. The drop list shows the choices sorted but returns the
 * owner's index, which becomes the combo's current choice. The combo holds the current choice and
 * reports the result, so text must be committed before Close, after which CommitText does nothing.
 * When the keyboard leaves the combo and its parts altogether, the edit part or the drop list
 * commits and closes the combo.
 */
#include "gridlist/gridcellcomboparts.h"

#include "gridlist/gridcellcombo.h"
#include "gridlist/grideditmenu.h"
#include "gridlist/gridlistctrl.h"
#include "platform/syscolors.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <numeric>
#include <vector>

// ---- the edit part ------------------------------------------------------------

CGridCellComboEdit::CGridCellComboEdit(CGridCellCombo* combo) : QLineEdit(combo), m_pCombo(combo)
{
    setObjectName(QString::number(IDC_GRID_EDITOR_TEXT));
    setFrame(false);
    // textEdited is emitted for the user's edits only, so the setText calls in Complete and in the
    // combo do not start another completion.
    connect(this, &QLineEdit::textEdited, this, &CGridCellComboEdit::Complete);
}

CGridCellComboEdit::~CGridCellComboEdit() = default;

bool CGridCellComboEdit::event(QEvent* event)
{
    // Every key but the window's own is the editor's: none reaches the window's
    // accelerators.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F4 and Alt+Down are claimed even when their modifiers would make them a window key.
        // Accepting the override makes Qt deliver the key as an ordinary key press.
        if (!IsWindowKey(key->modifiers()) || CGridCellCombo::IsDropKey(*key)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would use Tab to move the focus, so it is sent straight to keyPressEvent,
        // from where the combo moves to the next or previous cell.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CGridCellComboEdit::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (CGridCellCombo::IsDropKey(*event))
        return m_pCombo->FilterKey(event);
    switch (event->key()) {
    // Steps follow the owner's order, not the sorted order of the drop list. SelectChoice ignores
    // an index out of range, so Up on choice 0 does nothing, and Down with no current choice (-1)
    // selects choice 0.
    case Qt::Key_Up: m_pCombo->SelectChoice(m_pCombo->m_nCurSel - 1); return;
    case Qt::Key_Down: m_pCombo->SelectChoice(m_pCombo->m_nCurSel + 1); return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Deleting never completes.
        m_bSkipComplete = true;
        QLineEdit::keyPressEvent(event);
        // A deletion that changes the text has already run Complete, which cleared the flag. This
        // clears it when nothing was deleted, or the next typed character would not be completed.
        m_bSkipComplete = false;
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: m_pCombo->FilterKey(event); return;
    default:
        QLineEdit::keyPressEvent(event);
        // QLineEdit ignores keys it has no use for; accepting them here keeps them from going on
        // to the combo.
        event->accept();
        return;
    }
}

void CGridCellComboEdit::Complete()
{
    if (m_bSkipComplete) {
        m_bSkipComplete = false;
        return;
    }
    const QString typed = text();
    const int k = m_pCombo->FindChoicePrefix(-1, typed);
    if (k < 0)
        return;
    const QString& choice = m_pCombo->Choices().at(k);
    if (choice == typed)
        return;
    // The choice replaces the text in its own case; the part not typed is selected.
    setText(choice);
    // With "be" typed and "Berlin" found, the selection starts at 2 and is 4 long, covering
    // "rlin", so the next character typed replaces it.
    setSelection(static_cast<int>(typed.size()), static_cast<int>(choice.size() - typed.size()));
}

void CGridCellComboEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup menu or a switch to another window takes the keyboard only for a while, so the edit
    // stays open.
    if (m_pCombo->IsClosed() || event->reason() == Qt::PopupFocusReason ||
        event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (m_pCombo->Owns(QApplication::focusWidget()))
        return;
    const QString current = text();
    m_pCombo->SetChoiceText(0, current);
    m_strLast = current;
    // After Enter this reports nothing more, because the combo's own commit has already made this
    // text the one to compare with. After Escape a changed text is reported as no value.
    m_pCombo->CommitText(current);
    m_pCombo->Close();
}

void CGridCellComboEdit::mousePressEvent(QMouseEvent* event)
{
    if (!grideditmenu::OnPress(*this, *event))
        QLineEdit::mousePressEvent(event);
}

void CGridCellComboEdit::contextMenuEvent(QContextMenuEvent* event)
{
    grideditmenu::OnContextMenu(*this, *event, mapToGlobal(cursorRect().bottomLeft()));
}

void CGridCellComboEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (CGridListCtrl* grid = m_pCombo->Link().Grid())
        m_pCombo->Link().ForwardDoubleClick(mapTo(grid->viewport(), event->position().toPoint()));
}

// ---- the label ------------------------------------------------------------------

CGridCellComboLabel::CGridCellComboLabel(CGridCellCombo* combo)
    : QWidget(combo), m_pCombo(combo), m_crText(GetSysColor(COLOR_WINDOWTEXT))
{
    setObjectName(QString::number(IDC_GRID_EDITOR_TEXT));
    setFocusPolicy(Qt::NoFocus);
    // Clicks on the label are the combo's.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

CGridCellComboLabel::~CGridCellComboLabel() = default;

void CGridCellComboLabel::SetText(const QString& text)
{
    m_strText = text;
    update();
}

void CGridCellComboLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawContext dc(painter);
    // The background is filled first, since the text is then drawn transparently over it.
    // DT_NOPREFIX keeps an ampersand as a plain character.
    dc.FillSolidRect(Rect::FromQRect(rect()), GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont(font());
    dc.SetTextColor(m_crText);
    Rect area = Rect::FromQRect(rect());
    dc.DrawText(m_strText, area, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

// ---- the drop list ----------------------------------------------------------------

CGridCellComboList::CGridCellComboList(CGridCellCombo* combo, QWidget* parent) : QListWidget(parent), m_pCombo(combo)
{
    setObjectName(QString::number(IDC_GRID_EDITOR_LIST));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // ItemHeight measures row 0 alone and the combo multiplies it by the number of choices, which
    // relies on equal row heights.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CGridCellComboList::~CGridCellComboList() = default;

void CGridCellComboList::AddChoices(const QStringList& choices)
{
    std::vector<int> order(static_cast<std::size_t>(choices.size()));
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices rather than texts, so each row can keep its place in the owner's list. Choices
    // pear, Apple, fig give the rows Apple (1), fig (2), pear (0); entries that differ only in
    // case stay in the owner's order.
    std::stable_sort(order.begin(), order.end(), [&choices](int a, int b) {
        return QString::compare(choices.at(a), choices.at(b), Qt::CaseInsensitive) < 0;
    });
    for (const int index : order) {
        auto* item = new QListWidgetItem(choices.at(index), this);
        item->setData(Qt::UserRole, index);
    }
}

void CGridCellComboList::SelectText(const QString& text)
{
    for (int row = 0; row < count(); ++row)
        if (QString::compare(item(row)->text(), text, Qt::CaseInsensitive) == 0) {
            setCurrentRow(row);
            scrollToItem(item(row));
            return;
        }
    // With no match nothing is selected, and Enter then closes the list without changing the
    // combo's text.
    setCurrentRow(-1);
}

int CGridCellComboList::ItemHeight() const
{
    // The combo calls this after AddChoices to size the list. The lower bound of 1 keeps the
    // height positive if the size hint is not.
    return count() > 0 ? std::max(1, sizeHintForRow(0)) : fontMetrics().height();
}

void CGridCellComboList::RememberSelection()
{
    const QList<QListWidgetItem*> chosen = selectedItems();
    m_nLastSel = chosen.isEmpty() ? -1 : chosen.front()->data(Qt::UserRole).toInt();
    m_strLastSel = chosen.isEmpty() ? QString() : chosen.front()->text();
}

void CGridCellComboList::Finish(bool bPick)
{
    if (m_bFinished)
        return;
    // Set before the combo is told, because handing the keyboard back makes this list lose the
    // focus, and focusOutEvent must then do nothing.
    m_bFinished = true;
    RememberSelection();
    const int index = m_nLastSel;
    const QString text = m_strLastSel;
    QPointer<CGridCellCombo> combo = m_pCombo;
    if (combo) {
        combo->OnDropListClosed();  // gives the keyboard back to the combo
        // The entry's place among the owner's choices, not its sorted place, goes
        // back: the combo's current choice must name the entry shown.
        if (bPick && index >= 0)
            combo->SetChoiceText(index, text);
    }
}

bool CGridCellComboList::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    // Tab does not leave the list for another widget.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            event->accept();
            return true;
        }
    }
    return QListWidget::event(event);
}

void CGridCellComboList::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Finish(true); break;
    case Qt::Key_Escape: Finish(false); break;
    default: QListWidget::keyPressEvent(event); break;
    }
    event->accept();  // no key goes on to the grid beneath
}

void CGridCellComboList::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class handles the release first, so the pick takes the selection as it stands
    // afterwards.
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Finish(true);
}

void CGridCellComboList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    if (m_bFinished || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Losing the focus is not a pick: the selection is remembered here but not passed to the
    // combo.
    m_bFinished = true;
    RememberSelection();
    CGridCellCombo* combo = m_pCombo.data();
    if (!combo)
        return;
    combo->OnDropListClosed();
    // The keyboard went elsewhere (a click in the grid, another widget): the combo
    // has lost it with the list and ends its edit as its own focus loss would.
    if (!combo->Owns(QApplication::focusWidget())) {
        combo->CommitText();
        combo->Close();
    }
}
