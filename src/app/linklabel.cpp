/*
 * Shows a label as a link and opens its target on a click, a key press or a screen reader's press
 * action, which all end in OnClicked(). PreSubclassWindow() has to run once to turn the label into
 * a link; until then SetTarget() and MarkVisited() only store their values. The hot and visited
 * flags decide the text's colour, and ApplyColor() carries it into the palette after a change.
 */
#include "app/linklabel.h"

#include "platform/messagebox.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

// The label reads as a link named by its text, with its target as description;
// its press action follows the link as a click does.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(CLinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        auto* label = static_cast<CLinkLabel*>(widget());
        switch (t) {
        case QAccessible::Name: return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        case QAccessible::Description: return label->Target();
        default: return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // Queued, so the screen reader's call returns before the link opens. Follow is looked up
        // by name and has to stay invokable.
        if (action == pressAction())
            QMetaObject::invokeMethod(widget(), "Follow", Qt::QueuedConnection);
    }
};

QAccessibleInterface* LinkFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("CLinkLabel"))
        if (auto* label = qobject_cast<CLinkLabel*>(object))
            return new LinkAccessible(label);
    // Null leaves the object to Qt's other accessibility factories.
    return nullptr;
}

void InstallLinkFactory() { QAccessible::installFactory(LinkFactory); }

} // namespace

// Before any label exists: an interface asked for during a label's construction
// would otherwise be made for a plain label and kept.
Q_COREAPP_STARTUP_FUNCTION(InstallLinkFactory)

CLinkLabel::CLinkLabel(QWidget* parent) : CLinkLabel(QString(), parent) {}

CLinkLabel::CLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // A static text control: plain text, top left, no background of its own.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, move events come only while a button is held, and mouseMoveEvent() could
    // not keep the hot state up to date.
    setMouseTracking(true);
    // Reached with Tab and followed with Enter or Space, as well as by a click.
    setFocusPolicy(Qt::TabFocus);
}

CLinkLabel::~CLinkLabel() = default;

void CLinkLabel::Follow() { OnClicked(); }

void CLinkLabel::paintEvent(QPaintEvent* event)
{
    // The text is painted first so that the focus frame lies on top of it.
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void CLinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        OnClicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CLinkLabel::PreSubclassWindow()
{
    // A second call changes nothing. The flag is set before the rest because FitToText() returns
    // early without it.
    if (m_bAttached)
        return;
    m_bAttached = true;
    if (m_strTarget.isEmpty())
        m_strTarget = text();
    if (text().isEmpty())
        setText(m_strTarget);

    // The underlined font must be ready before FitToText(), which measures the text with
    // m_fontLink.
    m_fontLink = font();
    m_fontLink.setUnderline(m_bUnderlined);
    setFont(m_fontLink);
    ApplyColor();

    FitToText();
    LoadHandCursor();
    if (m_hHandCursor)
        setCursor(*m_hHandCursor);
    setToolTip(m_strTarget);
}

void CLinkLabel::SetTarget(const QString& target)
{
    // The visible text stays as it is, even where PreSubclassWindow() took it from an earlier
    // target.
    m_strTarget = target;
    if (!m_bAttached)
        return;
    FitToText();
    setToolTip(m_strTarget);
}

void CLinkLabel::SetHandCursor(const QCursor* cursor)
{
    if (cursor)
        m_hHandCursor = *cursor;
    else
        LoadHandCursor();
    if (m_hHandCursor)
        setCursor(*m_hHandCursor);
}

void CLinkLabel::LoadHandCursor()
{
    // Fills in only a missing cursor, so one given before PreSubclassWindow() is kept.
    if (!m_hHandCursor)
        m_hHandCursor = QCursor(Qt::PointingHandCursor);
}

void CLinkLabel::MarkVisited(bool visited)
{
    m_bVisited = visited;
    if (m_bAttached)
        ApplyColor();
}

void CLinkLabel::ShowOpenError(int code)
{
    msgbox::Show(tr("Unable to open hyperlink:\n\n") + OpenErrorMessage(code),
                 msgbox::MB_OK | msgbox::MB_ICONWARNING, this);
}

QColor CLinkLabel::TextColor() const
{
    // Hot wins over visited: a visited link under the pointer is drawn in m_clrHot.
    if (m_bHot)
        return m_clrHot;
    return m_bVisited ? m_clrVisited : m_clrNormal;
}

void CLinkLabel::ApplyColor()
{
    QPalette colours = palette();
    // The disabled colour group is left alone, so a disabled label keeps its usual greyed look.
    colours.setColor(QPalette::Active, QPalette::WindowText, TextColor());
    colours.setColor(QPalette::Inactive, QPalette::WindowText, TextColor());
    setPalette(colours);
    repaint();
}

void CLinkLabel::SetHot(bool hot)
{
    // Mouse moves arrive in numbers; only a real change sets the palette and repaints.
    if (m_bHot == hot)
        return;
    m_bHot = hot;
    ApplyColor();
}

void CLinkLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    SetHot(true);
}

void CLinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    SetHot(false);
}

void CLinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    // While a button is held the label goes on receiving moves from outside its area, so the
    // position decides.
    SetHot(rect().contains(event->position().toPoint()));
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    // Each press sets the flag anew: pressing another button while the left one is down cancels
    // the click.
    m_bPressed = event->button() == Qt::LeftButton;
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A click needs the left button pressed and released inside the label; dragging out before
    // release cancels it.
    const bool clicked = m_bPressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_bPressed = false;
    if (clicked)
        OnClicked();
}

void CLinkLabel::OnClicked()
{
    // Set directly, without SetHot(): the colour follows below, through MarkVisited() or
    // ApplyColor().
    m_bHot = false;
    const int result = OpenLink(m_strTarget, SW_SHOW);
    // Results above 32 mean success: 33 marks the link visited, 32 shows the warning. A failure
    // also takes back an earlier visited mark.
    m_bVisited = result > 32;
    if (m_bVisited) {
        MarkVisited(true);
        return;
    }
    ApplyColor();
    QApplication::beep();
    ShowOpenError(result);
}

void CLinkLabel::FitToText()
{
    if (!m_bAttached || !m_bFitToText)
        return;
    QRect r = geometry();
    const QSize textSize = QFontMetrics(m_fontLink).size(0, text());

    // Centred text shrinks the label evenly from both sides: height 40 with text 16 high gives dy
    // 12 and leaves 16. An odd difference leaves one pixel over.
    if (alignment() & Qt::AlignVCenter) {
        const int dy = (r.height() - textSize.height()) / 2;
        r.adjust(0, dy, 0, -dy);
    } else {
        r.setHeight(textSize.height());
    }
    if (alignment() & Qt::AlignHCenter) {
        const int dx = (r.width() - textSize.width()) / 2;
        r.adjust(dx, 0, -dx, 0);
    } else if (alignment() & Qt::AlignRight) {
        // Keeps the right edge in place. QRect's right() is left + width - 1: from left 10 and
        // width 100 it is 109, so text 40 wide moves left to 70.
        r.setLeft(r.right() + 1 - textSize.width());
    } else {
        r.setWidth(textSize.width());
    }
    setGeometry(r);
    // A layout keeps the label at its text's size too.
    setFixedSize(r.size());
}
