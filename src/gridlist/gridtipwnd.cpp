#include "gridlist/gridtipwnd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kBorder = 1;

} // namespace

CGridTipWnd::CGridTipWnd()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                           | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QString::fromLatin1(kClassName));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
}

CGridTipWnd::~CGridTipWnd() = default;

bool CGridTipWnd::Create(QWidget* pList)
{
    m_pList = pList;
    hide();
    return pList != nullptr;
}

void CGridTipWnd::ShowTip(const Rect& rcCell, const QString& pszText, int nOffset)
{
    if (!m_pList || rcCell.IsRectEmpty() || pszText.isEmpty() || isVisible() || !QApplication::focusWidget())
        return;
    m_rcHot = Rect(-1 - nOffset, -1, rcCell.Width() - nOffset, rcCell.Height() + 1);

    const QPoint topLeft = m_pList->mapToGlobal(QPoint(rcCell.left, rcCell.top));
    setFont(m_pList->font());
    const int width = QFontMetrics(font(), this).horizontalAdvance(pszText);
    const int left = topLeft.x() + nOffset;
    const int right = topLeft.x() + rcCell.Width() - nOffset;
    if (left + width + 3 <= right)
        return;
    m_strText = pszText;
    // The window's one-pixel border lies inside its rectangle, around the text area.
    setGeometry(left, topLeft.y(), width + 3, rcCell.Height());
    show();
    raise();
}

bool CGridTipWnd::HideOutside(QPoint globalPos)
{
    if (!isVisible())
        return false;
    const QPoint client = globalPos - pos() - QPoint(kBorder, kBorder);
    if (m_rcHot.PtInRect(client))
        return false;
    hide();
    return true;
}

void CGridTipWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(QPoint(kBorder, kBorder + fontMetrics().ascent()), m_strText);
}
