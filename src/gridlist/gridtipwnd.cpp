#include "gridlist/gridtipwnd.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

namespace {

constexpr int kBorder = 1;

// The tip reads as a tooltip showing the cell's text, not as a window of its own
// (the cell under it is what has the focus).
class TipAccessible final : public QAccessibleWidget {
public:
    explicit TipAccessible(CGridTipWnd* tip) : QAccessibleWidget(tip, QAccessible::ToolTip) {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<CGridTipWnd*>(widget())->Text() : QString();
    }
};

QAccessibleInterface* TipFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("CGridTipWnd"))
        if (auto* tip = qobject_cast<CGridTipWnd*>(object))
            return new TipAccessible(tip);
    return nullptr;
}

void InstallTipFactory() { QAccessible::installFactory(TipFactory); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallTipFactory)

CGridTipWnd::CGridTipWnd()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QString::fromLatin1(kClassName));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    // The user switched to another application: the tip goes with the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            hide();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            hide();
    });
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

void CGridTipWnd::leaveEvent(QEvent* event)
{
    // The tip takes no capture: once the pointer is off it and off the list, no
    // window of the program hears of it moving on, so the tip goes now.
    const QPoint global = QCursor::pos();
    const bool overList = m_pList && m_pList->isVisible() && m_pList->rect().contains(m_pList->mapFromGlobal(global));
    if (overList)
        HideOutside(global);
    else
        hide();
    QWidget::leaveEvent(event);
}

void CGridTipWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(QPoint(kBorder, kBorder + fontMetrics().ascent()), m_strText);
}

void CGridTipWnd::Forward(QMouseEvent* event)
{
    const QPointF global = event->globalPosition();
    // The tip stays until the button is released: the release comes back to the
    // window that took the press, and it completes the click on the list.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        hide();
    // The tip lies over a cell of its list: a point on the list goes to it, any other
    // to the widget that is there.
    QWidget* target = event->type() == QEvent::MouseButtonRelease ? m_pressTarget.data() : nullptr;
    if (!target && m_pList && m_pList->rect().contains(m_pList->mapFromGlobal(global.toPoint())))
        target = m_pList;
    if (!target) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        target = QApplication::widgetAt(global.toPoint());
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    if (!target || target == this)
        target = m_pList;
    // A scrolled list takes its mouse input through its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
        target = area->viewport();
    if (!target)
        return;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        m_pressTarget = target;
        m_lastPressTime = event->timestamp();
        m_lastPressGlobal = global.toPoint();
        m_lastPressButton = event->button();
    }
    auto* forwarded = new QMouseEvent(event->type(), target->mapFromGlobal(global), global, event->button(),
                                      event->buttons(), event->modifiers());
    forwarded->setTimestamp(event->timestamp());
    m_lastForwarded = forwarded;
    QCoreApplication::postEvent(target, forwarded);
}

void CGridTipWnd::mousePressEvent(QMouseEvent* event) { Forward(event); }
void CGridTipWnd::mouseDoubleClickEvent(QMouseEvent* event) { Forward(event); }

void CGridTipWnd::mouseReleaseEvent(QMouseEvent* event)
{
    Forward(event);
    m_pressTarget.clear();
}

void CGridTipWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (HideOutside(event->globalPosition().toPoint()))
        Forward(event);
}

bool CGridTipWnd::CompletesDoubleClick(const QMouseEvent& press)
{
    // The tip's own forwarded press is the first click, not the second.
    if (&press == m_lastForwarded || m_lastPressButton == Qt::NoButton || press.button() != m_lastPressButton)
        return false;
    const bool inTime = press.timestamp() >= m_lastPressTime
                        && press.timestamp() - m_lastPressTime <= static_cast<quint64>(QApplication::doubleClickInterval());
    const bool near = (press.globalPosition().toPoint() - m_lastPressGlobal).manhattanLength()
                      <= QApplication::styleHints()->mouseDoubleClickDistance();
    m_lastPressButton = Qt::NoButton;
    return inTime && near;
}
