#pragma once
// CSystemTray: the application's icon in the notification area, hidden and shown
// again on demand, turning mouse actions on it into the tray menu or a command for
// the main window.

#include "platform/notifyicon.h"

#include <functional>
#include <memory>

class CSystemTray final {
public:
    // Receives the icon's notifications (callback message, identifier, mouse message).
    using NotifyTarget = NotifyIconData::Receiver;

    CSystemTray();
    // With a given notification-area service (tests hand in a fake).
    explicit CSystemTray(std::unique_ptr<NotifyIcon> notifyIcon);
    ~CSystemTray();
    CSystemTray(const CSystemTray&) = delete;
    CSystemTray& operator=(const CSystemTray&) = delete;

    // Adds the icon with tooltip szTip (cut to 63 characters). Notifications go to
    // pNotifyWnd, or to this object's own handler (WindowProc) when none is given.
    // False when the desktop has no notification area or refused the icon: then
    // every other operation does nothing.
    bool Create(NotifyTarget pNotifyWnd, unsigned uCallbackMessage, const QString& szTip, const QIcon& icon,
                unsigned uID);

    // Takes the icon out of the notification area for good.
    void RemoveIcon();
    // Calls onAvailable once when the desktop has a notification area again (after
    // a refused Create or ShowIcon); an empty function stops waiting.
    void CallWhenAreaAvailable(std::function<void()> onAvailable);
    // Takes the icon out of the area until ShowIcon; true when it is (or already was) out.
    bool HideIcon();
    // Puts a hidden icon back; true when the area took it again. An icon the area
    // refused at Create is added now when the area has appeared since.
    bool ShowIcon();
    bool SetIcon(const QIcon& icon);

    // The popup's default item: a position (bByPos) or a command identifier.
    void SetMenuDefaultItem(unsigned uItem, bool bByPos);

    // A mouse message on icon wParam: 1 when handled, 0 for another icon or a
    // missing menu. A right click shows the tray menu; a left press sends the
    // default item's command to the main window.
    long OnTrayMessage(unsigned wParam, long lParam);
    // The handler used without a notification target: the callback message goes
    // to OnTrayMessage, anything else is not handled (0).
    long WindowProc(unsigned message, unsigned wParam, long lParam);

    bool IsIconAdded() const { return m_bIconAdded; }
    bool IsIconHidden() const { return m_bIconHidden; }
    // In the notification area right now: the frame falls back to minimising when not.
    bool IsIconVisible() const { return m_bIconAdded && !m_bIconHidden; }
    const NotifyIconData& NotifyData() const { return m_notifyData; }

private:
    // The command of the menu item at position, or 0 when the menu or item is missing.
    int MenuCommandAt(unsigned position) const;
    int DefaultCommand() const;
    long ShowTrayMenu();

    std::unique_ptr<NotifyIcon> m_notifyIcon;
    bool m_bIconAdded = false;
    bool m_bIconHidden = false;
    // Create was called, the area refused the icon, and RemoveIcon has not given it up.
    bool m_bAddPending = false;
    NotifyIconData m_notifyData;
    unsigned m_nMenuDefault = 0;
    bool m_bMenuDefaultByPos = true;
};
