/*
 * Keeps one icon in the notification area and turns mouse messages on it into a popup menu or a
 * command for the main window. Create fills m_notifyData, and the later operations adjust that
 * record's flags and hand it to m_notifyIcon again. The members for added, hidden and pending
 * decide which of these calls go through. Without an outside receiver, messages pass through
 * WindowProc to OnTrayMessage, which checks the icon's identifier; that identifier is also the
 * resource id of the menu.
 */
#include "app/systemtray.h"

#include "app/menubuilder.h"
#include "platform/commandrouting.h"
#include "res/menus.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace {

// The items of the first sub-menu of menu resource id; empty when it has none.
std::span<const res::MenuItem> FirstSubMenu(unsigned id)
{
    const auto menu = res::Menu(static_cast<int>(id));
    if (menu.empty() || !menu.front().IsPopup())
        return {};
    return menu.front().children;
}

void BringToForeground(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

} // namespace

CSystemTray::CSystemTray() : CSystemTray(NotifyIcon::Make()) {}

CSystemTray::CSystemTray(std::unique_ptr<NotifyIcon> notifyIcon) : m_notifyIcon(std::move(notifyIcon)) {}

CSystemTray::~CSystemTray() { RemoveIcon(); }

bool CSystemTray::Create(NotifyTarget pNotifyWnd, unsigned uCallbackMessage, const QString& szTip,
                         const QIcon& icon, unsigned uID)
{
    m_notifyData = NotifyIconData{};
    // The fallback receiver keeps a pointer to this object, so the object must stay in place while
    // the icon can report.
    m_notifyData.receiver = pNotifyWnd ? std::move(pNotifyWnd)
                                       : NotifyTarget([this](unsigned message, unsigned wParam, long lParam) {
                                             return WindowProc(message, wParam, lParam);
                                         });
    m_notifyData.uID = uID;
    m_notifyData.hIcon = icon;
    m_notifyData.uCallbackMessage = uCallbackMessage;
    m_notifyData.uFlags = NotifyIcon::NIF_MESSAGE | NotifyIcon::NIF_ICON | NotifyIcon::NIF_TIP;
    m_notifyData.szTip = szTip.left(NotifyIcon::kMaxTipLength);

    m_bIconAdded = m_notifyIcon->Add(m_notifyData);
    m_bIconHidden = false;
    // A panel started after the program offers the area later: ShowIcon tries again.
    m_bAddPending = !m_bIconAdded;
    return m_bIconAdded;
}

void CSystemTray::CallWhenAreaAvailable(std::function<void()> onAvailable)
{
    m_notifyIcon->CallWhenAvailable(std::move(onAvailable));
}

void CSystemTray::RemoveIcon()
{
    // Done before the test below, so that an icon refused at Create is given up too: a later
    // ShowIcon no longer adds it.
    m_bAddPending = false;
    m_notifyIcon->CallWhenAvailable({});
    if (!m_bIconAdded)
        return;
    m_notifyData.uFlags = 0;
    m_notifyIcon->Delete(m_notifyData);
    m_bIconAdded = false;
}

bool CSystemTray::HideIcon()
{
    if (!m_bIconAdded)
        return false;
    if (m_bIconHidden)
        return true;
    m_notifyData.uFlags = NotifyIcon::NIF_ICON;
    const bool deleted = m_notifyIcon->Delete(m_notifyData);
    // A hidden icon still counts as added; that is how ShowIcon knows it may put it back.
    m_bIconHidden = true;
    return deleted;
}

bool CSystemTray::ShowIcon()
{
    if (!m_bIconAdded && m_bAddPending) {
        m_notifyData.uFlags = NotifyIcon::NIF_MESSAGE | NotifyIcon::NIF_ICON | NotifyIcon::NIF_TIP;
        // m_notifyData still holds what Create stored; a refusal leaves m_bAddPending set for the
        // next try.
        if (!m_notifyIcon->Add(m_notifyData))
            return false;
        m_bIconAdded = true;
        m_bIconHidden = false;
        m_bAddPending = false;
        return true;
    }
    if (!m_bIconAdded || !m_bIconHidden)
        return false;
    // HideIcon left NIF_ICON alone in the flags; the icon is added anew, so its message and
    // tooltip are needed again.
    m_notifyData.uFlags = NotifyIcon::NIF_MESSAGE | NotifyIcon::NIF_ICON | NotifyIcon::NIF_TIP;
    const bool added = m_notifyIcon->Add(m_notifyData);
    // Stays hidden when the area refused it, so that IsIconVisible tells the truth
    // and a later ShowIcon tries again.
    m_bIconHidden = !added;
    return added;
}

bool CSystemTray::SetIcon(const QIcon& icon)
{
    if (!m_bIconAdded)
        return false;
    m_notifyData.uFlags = NotifyIcon::NIF_ICON;
    // Stored in the record, so a hidden icon comes back with the new picture.
    m_notifyData.hIcon = icon;
    return m_notifyIcon->Modify(m_notifyData);
}

void CSystemTray::SetMenuDefaultItem(unsigned uItem, bool bByPos)
{
    // Looked up at the click or when the menu opens, so this may be called before Create.
    // Positions start at 0 and count separators.
    m_nMenuDefault = uItem;
    m_bMenuDefaultByPos = bByPos;
}

long CSystemTray::WindowProc(unsigned message, unsigned wParam, long lParam)
{
    if (message == m_notifyData.uCallbackMessage)
        return OnTrayMessage(wParam, lParam);
    return 0;
}

long CSystemTray::OnTrayMessage(unsigned wParam, long lParam)
{
    if (wParam != m_notifyData.uID)
        return 0;

    if (lParam == NotifyIcon::WM_RBUTTONUP)
        return ShowTrayMenu();

    if (lParam == NotifyIcon::WM_LBUTTONDOWN) {
        BringToForeground(mainwindow::Get());
        const int command = DefaultCommand();
        if (command == 0)
            return 0;
        mainwindow::SendCommand(command);
        return 1;
    }
    return 1;  // double click, middle click: nothing to do
}

int CSystemTray::MenuCommandAt(unsigned position) const
{
    const auto items = FirstSubMenu(m_notifyData.uID);
    // With four items, positions 0 to 3 give that item's id and 4 gives 0.
    return position < items.size() ? items[position].id : 0;
}

int CSystemTray::DefaultCommand() const
{
    // An identifier is passed on without a search for it in the menu; the menu just has to have
    // items.
    if (!m_bMenuDefaultByPos)
        return FirstSubMenu(m_notifyData.uID).empty() ? 0 : static_cast<int>(m_nMenuDefault);
    return MenuCommandAt(m_nMenuDefault);
}

long CSystemTray::ShowTrayMenu()
{
    QWidget* mainWindow = mainwindow::Get();
    int chosen = 0;
    // Guarded: the main window, the menu's parent, may go while the menu is open.
    QPointer<QMenu> menu(menubuilder::LoadPopup(static_cast<int>(m_notifyData.uID), mainWindow,
                                                [&chosen](int id) { chosen = id; }));
    if (!menu)
        return 0;

    const auto items = FirstSubMenu(m_notifyData.uID);
    const QList<QAction*> actions = menu->actions();
    // Pairs the menu's actions with the resource items by position, which relies on one action per
    // item; the shorter list ends the walk.
    for (qsizetype pos = 0; pos < actions.size() && pos < static_cast<qsizetype>(items.size()); ++pos) {
        const bool isDefault = m_bMenuDefaultByPos ? pos == static_cast<qsizetype>(m_nMenuDefault)
                                                   : items[static_cast<std::size_t>(pos)].id
                                                         == static_cast<int>(m_nMenuDefault);
        if (isDefault && !actions[pos]->isSeparator()) {
            menu->setDefaultAction(actions[pos]);
            break;
        }
    }

    const QPoint at = QCursor::pos();
    BringToForeground(mainWindow);
    menu->exec(at);
    // The guard is null if the menu went with its parent, and deleting null does nothing.
    delete menu.data();
    // The chosen command reaches the main window after the menu has gone, the way
    // a tracked popup posts its command; the command (Exit) may destroy this icon.
    if (chosen != 0)
        mainwindow::PostCommand(chosen);
    return 1;
}
