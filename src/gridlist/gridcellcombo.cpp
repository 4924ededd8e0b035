#include "gridlist/gridcellcombo.h"

#include "gridlist/gridcellcomboparts.h"
#include "gridlist/gridlistctrl.h"
#include "platform/syscolors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The drop button's arrow: a small black triangle pointing down.
QPixmap ArrowBitmap()
{
    QImage image(7, 4, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y)
        for (int x = y; x < 7 - y; ++x)
            image.setPixelColor(x, y, Qt::black);
    return QPixmap::fromImage(image);
}

// The letter or digit a key press names: the key itself (upper-case letters and
// the digit row), and the character it types.
QChar KeyLetter(const QKeyEvent& key)
{
    const int code = key.key();
    if ((code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9))
        return QChar(code);
    return {};
}

QChar TypedLetter(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.size() != 1)
        return {};
    const QChar ch = text.at(0);
    const bool ascii = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
    return ascii ? ch : QChar();
}

} // namespace

CGridCellCombo::CGridCellCombo(CGridListCtrl* grid, int nItem, int nSubItem, const QString& strInitial,
                               QStringList choices, bool bEditable, bool bByMouse)
    : QWidget(grid->viewport()), m_bByMouse(bByMouse), m_bEditable(bEditable),
      m_cxButton(GetSystemMetrics(SM_CXHSCROLL)), m_nItem(nItem), m_nSubItem(nSubItem), m_strInitial(strInitial),
      m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_pChoices(std::move(choices)), m_hbmArrow(ArrowBitmap()),
      m_link(grid, nItem, nSubItem)
{
    setObjectName(QString::number(IDC_GRID_EDITOR));
    // A click keeps the keyboard where it is (the drop list, while it is open):
    // neither the combo takes it nor, the click not passing on, the grid beneath,
    // whose gaining it would end the edit.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoMousePropagation);
}

CGridCellCombo::~CGridCellCombo()
{
    delete m_wndDropList.data();
}

void CGridCellCombo::Create(const Rect& rc, std::optional<QPoint> clickGlobal)
{
    setGeometry(rc.ToQRect());
    CGridListCtrl* grid = m_link.Grid();
    const QFont font = m_hFont.value_or(grid->font());
    if (m_bEditable) {
        m_wndEdit = new CGridCellComboEdit(this);
        m_wndEdit->m_bByMouse = m_bByMouse;
        m_wndEdit->setFont(font);
        m_wndEdit->setText(m_strInitial);
        QPalette colours = m_wndEdit->palette();
        colours.setColor(QPalette::Text, m_crText);
        m_wndEdit->setPalette(colours);
        setFocusProxy(m_wndEdit);
    } else {
        m_wndLabel = new CGridCellComboLabel(this);
        m_wndLabel->setFont(font);
        m_wndLabel->SetText(m_strInitial);
        m_wndLabel->m_crText = m_crText;
    }
    m_nCurSel = FindChoiceExact(-1, m_strInitial);
    QWidget* part = m_bEditable ? static_cast<QWidget*>(m_wndEdit) : m_wndLabel;
    part->setGeometry(TextAreaRect());
    show();
    setFocus(Qt::OtherFocusReason);
    if (m_wndEdit) {
        m_wndEdit->selectAll();
        if (m_bByMouse) {
            m_wndEdit->deselect();
            m_wndEdit->setCursorPosition(
                m_wndEdit->cursorPositionAt(m_wndEdit->mapFromGlobal(clickGlobal.value_or(QCursor::pos()))));
        }
    }
}

QRect CGridCellCombo::TextAreaRect() const
{
    return QRect(0, 0, std::max(0, width() - m_cxButton), height());
}

Rect CGridCellCombo::ButtonRect() const
{
    return Rect(width() - m_cxButton, 0, width(), height());
}

bool CGridCellCombo::IsDropped() const
{
    return m_wndDropList && m_wndDropList->isVisible();
}

bool CGridCellCombo::Owns(const QWidget* w) const
{
    return w && (w == this || isAncestorOf(w) || (m_wndDropList && w == m_wndDropList.data()));
}

QString CGridCellCombo::CurrentText() const
{
    if (m_wndEdit)
        return m_wndEdit->text();
    return m_wndLabel ? m_wndLabel->Text() : QString();
}

// ---- choices ----------------------------------------------------------------

void CGridCellCombo::SelectChoice(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_pChoices.size())
        return;
    m_nCurSel = nIndex;
    SetChoiceText(-1, m_pChoices.at(nIndex));
}

int CGridCellCombo::FindChoiceExact(int nStart, const QString& pszText) const
{
    for (int i = std::max(nStart, 0); i < m_pChoices.size(); ++i)
        if (!m_pChoices.at(i).isEmpty() && m_pChoices.at(i) == pszText)
            return i;
    return -1;
}

int CGridCellCombo::FindChoicePrefix(int nStart, const QString& pszText) const
{
    for (int i = std::max(nStart, 0); i < m_pChoices.size(); ++i)
        if (m_pChoices.at(i).startsWith(pszText, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString CGridCellCombo::FindChoiceByFirstChar(QChar ch)
{
    const int count = static_cast<int>(m_pChoices.size());
    const int from = std::max(m_nCurSel, 0);
    for (int step = 0; step < count; ++step) {
        const int i = (from + step) % count;
        const QString& choice = m_pChoices.at(i);
        if (!choice.isEmpty() && choice.at(0) == ch) {
            m_nCurSel = i;
            return choice;
        }
    }
    return {};
}

void CGridCellCombo::SetChoiceText(int nIndex, const QString& text)
{
    if (m_wndEdit)
        m_wndEdit->setText(text);
    else if (m_wndLabel)
        m_wndLabel->SetText(text);
    if (nIndex >= 0)
        m_nCurSel = nIndex;
}

// ---- reports and moves ------------------------------------------------------

void CGridCellCombo::CommitText(const std::optional<QString>& pszText)
{
    if (m_bClosed)
        return;
    QString text;
    if (pszText)
        text = *pszText;
    else if (m_wndEdit)
        text = m_wndEdit->text();
    else if (m_wndLabel)
        text = m_wndLabel->Text();
    if (text == m_strInitial)
        return;
    // The first report replaces the initial text: the same text is reported once.
    m_strInitial = text;
    m_link.ReportEnd(m_bCancelled ? std::nullopt : std::optional<QString>(text));
}

void CGridCellCombo::Move(int nDirection)
{
    CommitText();
    const GridEditorLink link = m_link;
    Close();
    link.SendMove(nDirection);
}

void CGridCellCombo::ReturnFocusToGrid()
{
    if (CGridListCtrl* grid = m_link.Grid())
        grid->setFocus(Qt::OtherFocusReason);
    Close();  // when the focus was elsewhere already, no focus loss closes it
}

void CGridCellCombo::Close()
{
    if (m_bClosed)
        return;
    m_bClosed = true;
    CloseDropList();
    const QWidget* focus = QApplication::focusWidget();
    if (focus && Owns(focus))
        if (CGridListCtrl* grid = m_link.Grid())
            grid->setFocus(Qt::OtherFocusReason);
    hide();
    deleteLater();
}

void CGridCellCombo::EndEdit()
{
    if (m_bClosed)
        return;
    if (!m_bCancelled)
        CommitText();
    Close();
}

// ---- the drop list ------------------------------------------------------------

void CGridCellCombo::OpenDropList()
{
    CGridListCtrl* grid = m_link.Grid();
    if (!grid)
        return;
    auto* list = new CGridCellComboList(this, grid->viewport());
    m_wndDropList = list;
    list->setFont(grid->font());
    list->AddChoices(m_pChoices);
    const int height = std::min(static_cast<int>(m_pChoices.size()) * list->ItemHeight(), 100);
    const int outer = height + 2 * list->frameWidth();
    // Under the cell; above it when the grid has no room below but has it above
    // (the grid clips its children, so a list running off its bottom is cut).
    int top = y() + this->height();
    if (top + outer > grid->viewport()->height() && y() - outer >= 0)
        top = y() - outer;
    list->setGeometry(x(), top, width(), outer);
    list->SelectText(CurrentText());
    list->raise();
    list->show();
    // While the list is open it stands for the combo's keyboard: a click on the
    // combo then finds the keyboard with the combo already and leaves it there,
    // instead of handing it to the grid beneath, which would end the edit.
    setFocusProxy(list);
    list->setFocus(Qt::OtherFocusReason);
}

void CGridCellCombo::CloseDropList()
{
    if (!m_wndDropList)
        return;
    CGridCellComboList* list = m_wndDropList.data();
    m_wndDropList.clear();
    const bool listHadFocus = list->hasFocus();
    // The keyboard comes back to the text area (the list's focus loss that
    // follows finds it in the combo and closes nothing more).
    setFocusProxy(m_wndEdit);
    if (listHadFocus && !m_bClosed)
        setFocus(Qt::OtherFocusReason);
    list->hide();
    list->deleteLater();
    update(ButtonRect().ToQRect());
}

void CGridCellCombo::OnDropListClosed()
{
    CloseDropList();
}

// ---- events -------------------------------------------------------------------

bool CGridCellCombo::event(QEvent* event)
{
    // Every key but the window's own is the combo's: none reaches the window's
    // accelerators.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!IsWindowKey(key->modifiers()) || IsDropKey(*key)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void CGridCellCombo::keyPressEvent(QKeyEvent* event)
{
    FilterKey(event);
}

bool CGridCellCombo::IsDropKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_F4 || (key.key() == Qt::Key_Down && (key.modifiers() & Qt::AltModifier));
}

void CGridCellCombo::FilterKey(QKeyEvent* event)
{
    event->accept();
    // The keyboard's way to the drop list, as in any combo box.
    if (IsDropKey(*event)) {
        if (!m_pChoices.isEmpty() && !IsDropped())
            OpenDropList();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up: SelectChoice(m_nCurSel - 1); return;
    case Qt::Key_Down: SelectChoice(m_nCurSel + 1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CommitText();
        ReturnFocusToGrid();
        return;
    case Qt::Key_Escape:
        m_bCancelled = true;
        ReturnFocusToGrid();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        Move(back ? gridmove::kPreviousCell : gridmove::kNextCell);
        return;
    }
    case Qt::Key_Left:
        if (!m_bEditable)
            Move(gridmove::kCursorLeft);
        return;
    case Qt::Key_Right:
        if (!m_bEditable)
            Move(gridmove::kCursorRight);
        return;
    default: break;
    }
    if (m_bEditable || !m_wndLabel)
        return;
    // The key's own letter first, then the character it types, as two messages
    // of one keystroke would be tried in turn.
    for (const QChar ch : {KeyLetter(*event), TypedLetter(*event)}) {
        if (ch.isNull())
            continue;
        const QString found = FindChoiceByFirstChar(ch);
        if (!found.isEmpty())
            m_wndLabel->SetText(found);
    }
}

void CGridCellCombo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawContext dc(painter);
    dc.FillSolidRect(Rect::FromQRect(TextAreaRect()), GetSysColor(COLOR_WINDOW));
    const Rect b = ButtonRect();
    dc.FillSolidRect(b, GetSysColor(COLOR_BTNFACE));
    painter.drawPixmap(b.left + (b.Width() - m_hbmArrow.width()) / 2, b.top + (b.Height() - m_hbmArrow.height()) / 2,
                       m_hbmArrow);
    const QColor face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                 light = GetSysColor(COLOR_BTNHIGHLIGHT), black(Qt::black);
    Rect inner = b;
    inner.DeflateRect(1, 1);
    if (IsDropped()) {
        dc.Draw3dRect(b, shadow, light);
        if (!m_bFlatButton)
            dc.Draw3dRect(inner, black, face);
    } else if (m_bFlatButton) {
        dc.Draw3dRect(b, light, shadow);
    } else {
        dc.Draw3dRect(b, face, black);
        dc.Draw3dRect(inner, light, shadow);
    }
}

void CGridCellCombo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_wndEdit)
        m_wndEdit->setGeometry(TextAreaRect());
    if (m_wndLabel)
        m_wndLabel->setGeometry(TextAreaRect());
}

void CGridCellCombo::mousePressEvent(QMouseEvent* event)
{
    if (m_bClosed)
        return;
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint pt = event->position().toPoint();
    if (!m_pChoices.isEmpty() && ButtonRect().PtInRect(pt)) {
        if (IsDropped())
            CloseDropList();
        else
            OpenDropList();
    } else if (IsDropped()) {
        CloseDropList();
    }
    update(ButtonRect().ToQRect());
}

void CGridCellCombo::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (CGridListCtrl* grid = m_link.Grid())
        m_link.ForwardDoubleClick(mapTo(grid->viewport(), event->position().toPoint()));
}

void CGridCellCombo::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (m_bClosed || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (m_bCancelled)
        return Close();
    if (Owns(QApplication::focusWidget()))
        return;
    CommitText();
    Close();
}
