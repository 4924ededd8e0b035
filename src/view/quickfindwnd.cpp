/*
 * Offers a small always-on-top search window that finds contacts as the user types and acts on the
 * chosen one. Every change of the text runs Refresh, which asks the filter for matching positions
 * and rebuilds the rows; row i of the list stands for m_positions[i], an index into the document's
 * contacts. The keyboard focus stays in the text field, whose key presses pass through HandleKey
 * first to move the choice, open the properties, mail, dial or copy. The window closes when it
 * loses activation, except while m_nBusy counts an action of its own or a modal dialog is open.
 */
#include "view/quickfindwnd.h"

#include "model/pelmoradoc.h"
#include "model/personsummary.h"
#include "platform/textcodec.h"
#include "view/contactactions.h"
#include "view/contactfilter.h"
#include "view/contactlistctrl.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Shown(std::string_view text) { return textcodec::ToDisplay(text); }

// Counts an action that may take the focus away, so the window stays open for it.
class BusyScope final {
public:
    // A count rather than a flag lets scopes nest, and the destructor also lowers it on an early
    // return.
    explicit BusyScope(int& count) : m_count(count) { ++m_count; }
    ~BusyScope() { --m_count; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_count;
};

} // namespace

// The window has no parent, so no other widget deletes it; whoever creates it must own it.
CQuickFindWnd::CQuickFindWnd(CContactFilter& filter, CContactListCtrl& list)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), m_filter(filter), m_list(list),
      m_edit(new QLineEdit(this)), m_matches(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("QuickFind"));
    setWindowTitle(tr("Find Contact"));
    m_edit->setObjectName(QStringLiteral("QuickFindText"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setMaxLength(kMaxTextLength);
    m_edit->setPlaceholderText(tr("Name, e-mail or phone"));
    m_edit->setAccessibleName(tr("Find Contact"));
    m_matches->setObjectName(QStringLiteral("QuickFindMatches"));
    m_matches->setAccessibleName(tr("Matches"));
    m_matches->setColumnCount(3);
    m_matches->setHeaderLabels({tr("Name"), tr("E-mail"), tr("Phone")});
    m_matches->setRootIsDecorated(false);
    m_matches->setUniformRowHeights(true);
    // Keeps the typing in the text field when a row is clicked; the arrow keys reach the list
    // through HandleKey.
    m_matches->setFocusPolicy(Qt::NoFocus);
    m_matches->header()->setStretchLastSection(true);
    m_matches->setColumnWidth(0, 170);
    m_matches->setColumnWidth(1, 190);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_edit);
    layout->addWidget(m_matches);
    resize(520, 290);

    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &CQuickFindWnd::Refresh);
    connect(m_matches, &QTreeWidget::itemDoubleClicked, this, [this] { OpenProperties(); });
}

CQuickFindWnd::~CQuickFindWnd() = default;

void CQuickFindWnd::Popup()
{
    m_edit->clear();
    // Needed besides clear, which emits textChanged only if there was text. Without it, rows could
    // not be relied on to match the current contacts.
    Refresh();
    // An open window stays where the user moved it; only a hidden one is centred. In an area of
    // 1920 x 1040 at the origin, a window of 520 x 290 goes to 699, 374.
    if (!isVisible()) {
        if (const QScreen* display = QGuiApplication::primaryScreen()) {
            const QRect area = display->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    show();
    raise();
    activateWindow();
    m_edit->setFocus();
    // Prepares the filter at opening, ahead of the first search that typing sets off.
    m_filter.Prepare();
}

void CQuickFindWnd::Refresh()
{
    // Blank text lists nothing instead of every contact, and Find is limited to kMaxMatches
    // results.
    m_positions = m_edit->text().trimmed().isEmpty() ? std::vector<std::uint32_t>{}
                                                     : m_filter.Find(m_edit->text(), kMaxMatches);
    m_matches->clear();
    const auto& persons = m_list.m_pDoc->m_arrPersons;
    for (std::uint32_t position : m_positions) {
        const CPerson& person = persons[position];
        auto* item = new QTreeWidgetItem(m_matches);
        item->setText(0, Shown(personsummary::DisplayName(person)));
        item->setText(1, Shown(person.Field(CPerson::Email)));
        item->setText(2, Shown(personsummary::FirstPhone(person)));
    }
    // The first match is chosen at once, so Enter and the Ctrl commands work without an arrow key.
    if (m_matches->topLevelItemCount() > 0)
        m_matches->setCurrentItem(m_matches->topLevelItem(0));
}

int CQuickFindWnd::ChosenPosition() const
{
    const int row = m_matches->currentItem() ? m_matches->indexOfTopLevelItem(m_matches->currentItem()) : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= m_positions.size())
        return -1;
    const std::uint32_t position = m_positions[static_cast<std::size_t>(row)];
    // The positions date from the last Refresh, and the document may hold fewer contacts by now.
    // Position 9 with nine contacts left gives -1.
    return position < m_list.m_pDoc->m_arrPersons.size() ? static_cast<int>(position) : -1;
}

// The pointer leads into the document's own array, so use it at once and do not keep it across a
// change of the contacts.
const CPerson* CQuickFindWnd::ChosenPerson() const
{
    const int position = ChosenPosition();
    return position >= 0 ? &m_list.m_pDoc->m_arrPersons[static_cast<std::size_t>(position)] : nullptr;
}

QString CQuickFindWnd::CopyText(const CPerson& person)
{
    const QString name = Shown(personsummary::DisplayName(person));
    const std::string_view email = person.Field(CPerson::Email);
    // The e-mail address goes first, then the phone number without the name, then the name alone.
    // Both texts are passed to one arg call, so a "%2" inside a name is not taken for a
    // placeholder.
    if (!email.empty())
        return QStringLiteral("%1 <%2>").arg(name, Shown(email));
    const std::string_view phone = personsummary::FirstPhone(person);
    return phone.empty() ? name : Shown(phone);
}

void CQuickFindWnd::MoveChoice(int delta)
{
    const int count = m_matches->topLevelItemCount();
    // std::clamp needs its lower bound not above the upper one, which an empty list would violate
    // with 0 and -1.
    if (count == 0)
        return;
    const int current = m_matches->currentItem() ? m_matches->indexOfTopLevelItem(m_matches->currentItem()) : -1;
    // The choice stops at both ends: in five rows, down from row 4 stays at 4. With no current
    // row, -1 + 1 chooses row 0.
    m_matches->setCurrentItem(m_matches->topLevelItem(std::clamp(current + delta, 0, count - 1)));
}

void CQuickFindWnd::OpenProperties()
{
    const int position = ChosenPosition();
    if (position < 0)
        return;
    {
        // The property sheet takes the activation; without the count changeEvent could close this
        // window beneath it.
        BusyScope busy(m_nBusy);
        if (!m_list.EditContact(static_cast<std::size_t>(position), this))
            return;
    }
    // The edited texts are shown again, and the window takes the keys back.
    const int row = m_matches->indexOfTopLevelItem(m_matches->currentItem());
    Refresh();
    // Refresh has chosen the first row again. This restores the row number, not the contact, since
    // the edit may have changed which contacts match; if the row is gone, the first stays chosen.
    if (row >= 0 && row < m_matches->topLevelItemCount())
        m_matches->setCurrentItem(m_matches->topLevelItem(row));
    activateWindow();
    m_edit->setFocus();
}

// True means the key is used up; false lets the text field have it. The keys of the first switch
// act whatever the modifiers are.
bool CQuickFindWnd::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up: MoveChoice(-1); return true;
    case Qt::Key_Down: MoveChoice(1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: OpenProperties(); return true;
    case Qt::Key_Escape: close(); return true;
    default: break;
    }
    const CPerson* person = ChosenPerson();
    // With no contact chosen, Ctrl+C falls through to the text field and copies its selection as
    // usual.
    if (!ctrl || !person)
        return false;
    // Mailing or dialling may bring another window to the front, which must not close this one in
    // the middle of the action.
    BusyScope busy(m_nBusy);
    switch (key) {
    case Qt::Key_M: contactactions::OnEMail(*person); return true;
    case Qt::Key_D: contactactions::OnDialFirstPhone(*person); return true;
    case Qt::Key_C: QGuiApplication::clipboard()->setText(CopyText(*person)); return true;
    default: return false;
    }
}

bool CQuickFindWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandleKey(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Closing merely hides the window, so Popup can show it again. The isVisible test keeps a
// deactivation that arrives once it is hidden from closing it a second time.
void CQuickFindWnd::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Losing the focus to another window closes it, unless one of its own actions
    // (the property sheet, a message) took the focus.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && m_nBusy == 0
        && !QApplication::activeModalWidget())
        close();
}
