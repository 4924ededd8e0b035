#include "platform/notifyicon.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <utility>

namespace {

// How often a program waiting for a notification area asks the desktop for one:
// Qt has no signal for a panel taking over the area.
constexpr int kAvailabilityPollMs = 1000;

NotifyIcon::Factory& TestFactory()
{
    static NotifyIcon::Factory factory;
    return factory;
}

long MouseMessageFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return NotifyIcon::WM_LBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick: return NotifyIcon::WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context: return NotifyIcon::WM_RBUTTONUP;
    case QSystemTrayIcon::MiddleClick: return NotifyIcon::WM_MBUTTONUP;
    default: return 0;
    }
}

// The icon as QSystemTrayIcon shows it.
class SystemTrayNotifyIcon final : public NotifyIcon {
public:
    SystemTrayNotifyIcon()
    {
        m_poll.setInterval(kAvailabilityPollMs);
        QObject::connect(&m_poll, &QTimer::timeout, &m_context, [this] { Poll(); });
    }
    ~SystemTrayNotifyIcon() override { Remove(); }

    bool Add(const NotifyIconData& data) override
    {
        if (m_icon || !QSystemTrayIcon::isSystemTrayAvailable())
            return false;
        m_icon = new QSystemTrayIcon;
        m_data = NotifyIconData{};
        Apply(data);
        // Queued, as the notification area posts its messages: the receiver may
        // delete this icon while it handles one.
        QObject::connect(m_icon, &QSystemTrayIcon::activated, &m_context,
                         [this](QSystemTrayIcon::ActivationReason reason) { Report(reason); },
                         Qt::QueuedConnection);
        m_icon->show();
        return true;
    }

    bool Modify(const NotifyIconData& data) override
    {
        if (!m_icon)
            return false;
        Apply(data);
        return true;
    }

    bool Delete(const NotifyIconData&) override
    {
        if (!m_icon)
            return false;
        Remove();
        return true;
    }

    void CallWhenAvailable(std::function<void()> onAvailable) override
    {
        m_onAvailable = std::move(onAvailable);
        if (m_onAvailable)
            m_poll.start();
        else
            m_poll.stop();
    }

private:
    void Poll()
    {
        if (!m_onAvailable || !QSystemTrayIcon::isSystemTrayAvailable())
            return;
        m_poll.stop();
        // Taken out first: the handler may wait again.
        auto onAvailable = std::exchange(m_onAvailable, {});
        onAvailable();
    }

    void Apply(const NotifyIconData& data)
    {
        if (data.uFlags & NIF_ICON) {
            m_data.hIcon = data.hIcon;
            m_icon->setIcon(data.hIcon);
        }
        if (data.uFlags & NIF_TIP) {
            m_data.szTip = data.szTip.left(kMaxTipLength);
            m_icon->setToolTip(m_data.szTip);
        }
        if (data.uFlags & NIF_MESSAGE) {
            m_data.receiver = data.receiver;
            m_data.uCallbackMessage = data.uCallbackMessage;
        }
        m_data.uID = data.uID;
        m_data.uFlags |= data.uFlags;
    }

    // A report still queued when the icon was deleted is dropped.
    void Report(QSystemTrayIcon::ActivationReason reason)
    {
        const long message = MouseMessageFor(reason);
        if (m_icon && message != 0 && (m_data.uFlags & NIF_MESSAGE) && m_data.receiver)
            m_data.receiver(m_data.uCallbackMessage, m_data.uID, message);
    }

    void Remove()
    {
        if (!m_icon)
            return;
        m_icon->hide();
        m_icon->disconnect();
        m_icon->deleteLater();  // it may be the one reporting right now
        m_icon = nullptr;
    }

    QObject m_context;  // pending reports and polls die with this object
    QTimer m_poll;
    std::function<void()> m_onAvailable;
    QPointer<QSystemTrayIcon> m_icon;
    NotifyIconData m_data;
};

} // namespace

std::unique_ptr<NotifyIcon> NotifyIcon::Make()
{
    if (TestFactory())
        return TestFactory()();
    return std::make_unique<SystemTrayNotifyIcon>();
}

void NotifyIcon::SetTestFactory(Factory factory) { TestFactory() = std::move(factory); }
