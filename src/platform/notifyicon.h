#pragma once
// NotifyIcon: one icon in the desktop's notification area, added, changed and
// deleted as a whole, which reports mouse actions on it to its receiver as the
// mouse messages the tray code dispatches on.

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

// What the notification area knows of an icon; uFlags names the fields that count.
struct NotifyIconData {
    // Gets (callback message, icon identifier, mouse message) for every mouse action.
    using Receiver = std::function<long(unsigned message, unsigned wParam, long lParam)>;

    Receiver receiver;
    unsigned uID = 0;
    unsigned uFlags = 0;
    unsigned uCallbackMessage = 0;
    QIcon hIcon;
    QString szTip;
};

class NotifyIcon {
public:
    static constexpr unsigned NIF_MESSAGE = 0x1;
    static constexpr unsigned NIF_ICON = 0x2;
    static constexpr unsigned NIF_TIP = 0x4;
    static constexpr int kMaxTipLength = 63;

    // The mouse messages an icon reports.
    static constexpr long WM_LBUTTONDOWN = 0x0201;    // left click
    static constexpr long WM_LBUTTONDBLCLK = 0x0203;  // left double click
    static constexpr long WM_RBUTTONUP = 0x0205;      // right click (context request)
    static constexpr long WM_MBUTTONUP = 0x0208;      // middle click

    virtual ~NotifyIcon() = default;

    // Puts the icon into the notification area; false when the desktop has no
    // notification area or the icon is there already.
    virtual bool Add(const NotifyIconData& data) = 0;
    // Changes the fields of data.uFlags; false when the icon is not in the area.
    virtual bool Modify(const NotifyIconData& data) = 0;
    // Takes the icon out of the area; false when it was not there.
    virtual bool Delete(const NotifyIconData& data) = 0;

    // Calls onAvailable once, as soon as the desktop has a notification area (a
    // panel started after the program, or restarted); an empty function stops
    // waiting. The icon waits for one caller at a time.
    virtual void CallWhenAvailable(std::function<void()> onAvailable) = 0;

    // The desktop's notification-area icon, or what the test factory makes.
    static std::unique_ptr<NotifyIcon> Make();
    using Factory = std::function<std::unique_ptr<NotifyIcon>()>;
    // While a factory is set, Make asks it (an empty function restores the real icon).
    static void SetTestFactory(Factory factory);
};
