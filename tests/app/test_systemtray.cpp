// CSystemTray through a fake notification area: adding, hiding and showing the
// icon, the tray menu, the left-click command, and the shown / in-tray states of
// the main window.
#include "app/systemtray.h"

#include "platform/commandrouting.h"
#include "res/resource.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// An arbitrary message number for these tests. What matters is that the area hands back the same
// value that Create was given.
constexpr unsigned kCallback = 0x464;

// What the fake notification area holds and what it was asked.
struct FakeArea {
    // Keeps a copy of the data as it was at the time of the call, so later changes in the tray do
    // not alter the record.
    struct Call {
        std::string op;
        NotifyIconData data;
    };
    std::vector<Call> calls;
    // Affects Add alone. Modify and Delete go by whether an icon is present.
    bool accepts = true;
    bool present = false;
    // The data of the last Add that succeeded, which stays after a Delete. Click uses its
    // receiver, so an Add must have succeeded first.
    NotifyIconData icon;
    std::function<void()> waiting; // who waits for the area to appear

    // A panel takes over the notification area.
    void Appear()
    {
        accepts = true;
        // The slot is emptied before the call, so a callback that waits again is kept and not
        // wiped out afterwards.
        if (auto onAvailable = std::exchange(waiting, {}))
            onAvailable();
    }

    std::vector<std::string> Ops() const
    {
        std::vector<std::string> ops;
        for (const Call& call : calls)
            ops.push_back(call.op);
        return ops;
    }
    // A mouse action on the icon, reported as the real area reports it.
    long Click(long mouseMessage) const { return icon.receiver(icon.uCallbackMessage, icon.uID, mouseMessage); }
};

// The tray owns this object, while the state lives in the FakeArea of the fixture. The tests can
// therefore still inspect the area when the tray has been destroyed.
class FakeNotifyIcon final : public NotifyIcon {
public:
    explicit FakeNotifyIcon(FakeArea& area) : m_area(area) {}

    bool Add(const NotifyIconData& data) override
    {
        // Recorded before the decision, so refused attempts appear in Ops() as well.
        m_area.calls.push_back({"add", data});
        // A second Add without a Delete between is refused, so a tray that loses track of its icon
        // is noticed.
        if (!m_area.accepts || m_area.present)
            return false;
        m_area.present = true;
        m_area.icon = data;
        return true;
    }
    bool Modify(const NotifyIconData& data) override
    {
        m_area.calls.push_back({"modify", data});
        if (!m_area.present)
            return false;
        // The new image is taken over only when its flag is set; other flags change nothing in the
        // stored icon.
        if (data.uFlags & NIF_ICON)
            m_area.icon.hIcon = data.hIcon;
        return true;
    }
    bool Delete(const NotifyIconData& data) override
    {
        m_area.calls.push_back({"delete", data});
        // The result tells whether there was an icon to delete, so a second Delete in a row
        // returns false.
        const bool was = m_area.present;
        m_area.present = false;
        return was;
    }
    // There is one slot, and a later call replaces the earlier callback.
    void CallWhenAvailable(std::function<void()> onAvailable) override { m_area.waiting = std::move(onAvailable); }

private:
    FakeArea& m_area;
};

// The main window's command chain: records every command, and may act on some.
class RecordingTarget final : public CommandTarget {
public:
    // The log is kept by reference and must outlive the target.
    explicit RecordingTarget(std::vector<int>& log)
    {
        for (const int id : {ID_PLACE_IN_TRAY, ID_DISPLAY_PELMORA, ID_APP_ABOUT, ID_APP_EXIT})
            OnCommand(id, [this, &log, id] {
                // Logged before the action runs, so the entry is there whatever the action does,
                // even when it destroys the tray.
                log.push_back(id);
                // Looked up when the command arrives, so a test can add or replace actions with On
                // long after construction.
                if (const auto it = m_actions.find(id); it != m_actions.end())
                    it->second();
            });
    }
    void On(int id, std::function<void()> action) { m_actions[id] = std::move(action); }

private:
    std::map<int, std::function<void()>> m_actions;
};

// Runs drive on the tray menu once it is open (from the menu's own event loop).
void WhenMenuOpens(std::function<void(QMenu*)> drive)
{
    // Opening the menu blocks the caller in the menu's own event loop, so the driver must be set
    // up beforehand. A zero timer fires in whichever loop is running and checks each time for an
    // open popup.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, drive] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Stopped before drive runs, because drive may process events and the timer would then
            // fire again for the same menu.
            poll->stop();
            // The timer has no parent and is in the middle of its own signal here, so it is
            // deleted later from the event loop.
            poll->deleteLater();
            drive(menu);
        }
    });
    poll->start(0);
}

QIcon Icon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

class SystemTrayTest : public testing::Test {
protected:
    SystemTrayTest() : m_target(commands)
    {
        // Every command sent to the main window goes through this router to the recording target,
        // as it would to the real window's handlers.
        m_router.SetChain({&m_target});
        mainwindow::Set(&m_window, &m_router);
    }
    // The main window is registered globally. It has to be cleared before the fixture's members
    // go, or later tests would reach a destroyed window and router.
    ~SystemTrayTest() override { mainwindow::Set(nullptr, nullptr); }

    // The tray is not created in the area yet, so a test can first set how the area behaves or
    // choose its own Create arguments.
    std::unique_ptr<CSystemTray> MakeTray() { return std::make_unique<CSystemTray>(std::make_unique<FakeNotifyIcon>(area)); }

    // Created as the main frame creates it: the frame receives and forwards.
    std::unique_ptr<CSystemTray> MakeFrameTray()
    {
        auto tray = MakeTray();
        // The receiver outlives this function and the unique_ptr moves out to the caller, so the
        // lambda takes the plain pointer. It stays valid as long as the tray does, and no click
        // may come after that.
        CSystemTray* raw = tray.get();
        EXPECT_TRUE(raw->Create(
            [raw](unsigned message, unsigned wParam, long lParam) {
                // Messages with another number are answered with 0, meaning not handled.
                return message == kCallback ? raw->OnTrayMessage(wParam, lParam) : 0;
            },
            kCallback, QStringLiteral("Pelmora Book"), Icon(Qt::red), IDR_TRAYMENU));
        return tray;
    }

    FakeArea area;
    // Declared ahead of m_target, whose constructor takes a reference to it: members are built in
    // the order of declaration.
    std::vector<int> commands;
    QWidget m_window;
    RecordingTarget m_target;
    CommandRouter m_router;
};

TEST_F(SystemTrayTest, CreateAddsTheIconWithCallbackIconAndTooltip)
{
    auto tray = MakeTray();
    // Seven characters more than the 63 that are expected to remain of the tooltip.
    const QString longTip = QString(70, QLatin1Char('x'));
    EXPECT_TRUE(tray->Create({}, kCallback, longTip, Icon(Qt::red), IDR_TRAYMENU));

    ASSERT_EQ(area.Ops(), std::vector<std::string>{"add"});
    const NotifyIconData& added = area.calls[0].data;
    // This is the id that OnTrayMessage expects as its first argument; the tests below pass 129
    // for the tray's own icon.
    EXPECT_EQ(added.uID, 129u);
    EXPECT_EQ(added.uCallbackMessage, kCallback);
    EXPECT_EQ(added.uFlags, NotifyIcon::NIF_MESSAGE | NotifyIcon::NIF_ICON | NotifyIcon::NIF_TIP);
    EXPECT_EQ(added.szTip, QString(63, QLatin1Char('x')));
    EXPECT_FALSE(added.hIcon.isNull());
    EXPECT_TRUE(tray->IsIconVisible());
}

TEST_F(SystemTrayTest, RefusedIconDoesNothingUntilShowFindsTheArea)
{
    area.accepts = false;
    auto tray = MakeTray();
    EXPECT_FALSE(tray->Create({}, kCallback, QStringLiteral("Pelmora Book"), Icon(Qt::red), IDR_TRAYMENU));
    EXPECT_FALSE(tray->IsIconAdded());
    EXPECT_FALSE(tray->HideIcon());
    EXPECT_FALSE(tray->SetIcon(Icon(Qt::blue)));
    EXPECT_FALSE(tray->ShowIcon()) << "still no area";
    EXPECT_FALSE(tray->IsIconVisible());
    // Two attempts, one from Create and one from ShowIcon. HideIcon and SetIcon did not ask the
    // area at all, since no icon had been added.
    EXPECT_EQ(area.Ops(), (std::vector<std::string>{"add", "add"}));

    // A panel started after the program: the next Show adds the icon Create gave.
    area.accepts = true;
    // Create failed but its arguments were kept, so the Add made here carries the full tooltip,
    // callback and flags checked below.
    ASSERT_TRUE(tray->ShowIcon());
    EXPECT_TRUE(tray->IsIconVisible());
    EXPECT_EQ(area.icon.szTip, QStringLiteral("Pelmora Book"));
    EXPECT_EQ(area.icon.uCallbackMessage, kCallback);
    EXPECT_EQ(area.icon.uFlags, NotifyIcon::NIF_MESSAGE | NotifyIcon::NIF_ICON | NotifyIcon::NIF_TIP);
    // False means that this call added nothing, not that the icon is missing. HideIcon differs: it
    // returns true also when the icon is hidden already.
    EXPECT_FALSE(tray->ShowIcon()) << "shown already";
    EXPECT_TRUE(tray->HideIcon());
    EXPECT_FALSE(area.present);
}

TEST_F(SystemTrayTest, RemovedIconIsNotAddedAgainNorWaitedFor)
{
    area.accepts = false;
    auto tray = MakeTray();
    tray->Create({}, kCallback, QStringLiteral("Pelmora Book"), Icon(Qt::red), IDR_TRAYMENU);
    bool called = false;
    // Registered while the area refuses icons, so the callback is still pending when RemoveIcon is
    // called.
    tray->CallWhenAreaAvailable([&called] { called = true; });
    tray->RemoveIcon();
    // From here on the area accepts icons, so the false from ShowIcon below is the tray's own
    // decision and not a refusal.
    area.Appear();
    EXPECT_FALSE(called);
    EXPECT_FALSE(tray->ShowIcon());
    EXPECT_FALSE(area.present);
}

TEST(SystemTrayDesktop, DesktopWithoutNotificationAreaRefusesTheIcon)
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a notification area";
    // Built without the fake, so this tray talks to the real desktop.
    CSystemTray tray;
    EXPECT_FALSE(tray.Create({}, kCallback, QStringLiteral("Pelmora Book"), Icon(Qt::red), IDR_TRAYMENU));
    EXPECT_FALSE(tray.ShowIcon());
    EXPECT_FALSE(tray.IsIconVisible());
}

TEST_F(SystemTrayTest, HideAndShowRemoveAndAddTheIconOnce)
{
    auto tray = MakeFrameTray();
    EXPECT_FALSE(tray->ShowIcon());  // shown already: nothing
    EXPECT_TRUE(tray->HideIcon());
    EXPECT_TRUE(tray->HideIcon());   // hidden already: no second delete
    EXPECT_EQ(area.Ops(), (std::vector<std::string>{"add", "delete"}));
    EXPECT_EQ(area.calls[1].data.uFlags, NotifyIcon::NIF_ICON);
    EXPECT_FALSE(tray->IsIconVisible());

    ASSERT_TRUE(tray->ShowIcon());
    ASSERT_EQ(area.Ops(), (std::vector<std::string>{"add", "delete", "add"}));
    const NotifyIconData& readded = area.calls[2].data;
    // Deleting made the area forget everything, so the icon has to be added with all three flags
    // again and not just with the image.
    EXPECT_EQ(readded.uFlags, NotifyIcon::NIF_MESSAGE | NotifyIcon::NIF_ICON | NotifyIcon::NIF_TIP);
    EXPECT_EQ(readded.szTip, QStringLiteral("Pelmora Book"));
    EXPECT_EQ(readded.uCallbackMessage, kCallback);
    EXPECT_TRUE(area.present);
}

TEST_F(SystemTrayTest, ShowThatTheAreaRefusesLeavesTheIconHiddenAndCanBeRetried)
{
    auto tray = MakeFrameTray();
    tray->HideIcon();
    area.accepts = false;
    // The tray must not count the icon as shown after a refusal. Otherwise the retry below would
    // stop at "shown already" and send no Add.
    EXPECT_FALSE(tray->ShowIcon());
    EXPECT_FALSE(tray->IsIconVisible());
    area.accepts = true;
    EXPECT_TRUE(tray->ShowIcon());
    EXPECT_TRUE(tray->IsIconVisible());
}

TEST_F(SystemTrayTest, SetIconChangesOnlyTheIcon)
{
    auto tray = MakeFrameTray();
    const QIcon blue = Icon(Qt::blue);
    EXPECT_TRUE(tray->SetIcon(blue));
    ASSERT_EQ(area.Ops(), (std::vector<std::string>{"add", "modify"}));
    EXPECT_EQ(area.calls[1].data.uFlags, NotifyIcon::NIF_ICON);
    // Copies of a QIcon share one cache key, so this compares identity without looking at pixels.
    EXPECT_EQ(area.icon.hIcon.cacheKey(), blue.cacheKey());
}

TEST_F(SystemTrayTest, DestroyingTheTrayLeavesNoIconBehind)
{
    auto tray = MakeFrameTray();
    // Hiding and showing first makes sure that the destructor removes an icon that was added
    // again, not just the one from Create.
    tray->HideIcon();
    tray->ShowIcon();
    tray.reset();
    EXPECT_FALSE(area.present);
    EXPECT_EQ(area.calls.back().op, "delete");
}

TEST_F(SystemTrayTest, LeftPressSendsTheDefaultItemOtherMessagesDoNothing)
{
    auto tray = MakeFrameTray();
    EXPECT_EQ(tray->OnTrayMessage(130, NotifyIcon::WM_LBUTTONDOWN), 0);  // another icon
    // The answer 1 says that the message was meant for this icon, even where it leads to no
    // command. The foreign id 130 above gets 0.
    EXPECT_EQ(tray->OnTrayMessage(129, NotifyIcon::WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(tray->OnTrayMessage(129, NotifyIcon::WM_MBUTTONUP), 1);
    EXPECT_EQ(tray->OnTrayMessage(129, 0x0200), 1);  // a plain move
    EXPECT_TRUE(commands.empty());

    // Sent at once, through the frame's forwarding of the callback message.
    EXPECT_EQ(area.Click(NotifyIcon::WM_LBUTTONDOWN), 1);
    // Checked with no event loop between: a left press sends its command directly, whereas the
    // menu posts it.
    EXPECT_EQ(commands, std::vector<int>{ID_DISPLAY_PELMORA});

    // A double click: the press runs the command once, the double click nothing.
    area.Click(NotifyIcon::WM_LBUTTONDOWN);
    area.Click(NotifyIcon::WM_LBUTTONDBLCLK);
    EXPECT_EQ(commands, (std::vector<int>{ID_DISPLAY_PELMORA, ID_DISPLAY_PELMORA}));

    // With false the first argument is a command id; with true, as below, it is a position.
    // Positions start at 0 and count the separator: Display 0, About 1, separator 2, Exit 3.
    tray->SetMenuDefaultItem(ID_APP_ABOUT, false);
    tray->OnTrayMessage(129, NotifyIcon::WM_LBUTTONDOWN);
    tray->SetMenuDefaultItem(3, true);
    tray->OnTrayMessage(129, NotifyIcon::WM_LBUTTONDOWN);
    EXPECT_EQ(commands, (std::vector<int>{ID_DISPLAY_PELMORA, ID_DISPLAY_PELMORA, ID_APP_ABOUT, ID_APP_EXIT}));
}

TEST_F(SystemTrayTest, WithoutATargetTheTrayHandlesItsOwnCallback)
{
    auto tray = MakeTray();
    // No receiver is given, yet Click needs one, so the tray has to put its own into the data it
    // sends to the area.
    ASSERT_TRUE(tray->Create({}, kCallback, QStringLiteral("Pelmora Book"), Icon(Qt::red), IDR_TRAYMENU));
    EXPECT_EQ(area.Click(NotifyIcon::WM_LBUTTONDOWN), 1);
    EXPECT_EQ(commands, std::vector<int>{ID_DISPLAY_PELMORA});
    // The id and the mouse action are right and the message number is one off, so the number alone
    // decides that nothing happens.
    EXPECT_EQ(tray->WindowProc(kCallback + 1, 129, NotifyIcon::WM_LBUTTONDOWN), 0);
    EXPECT_EQ(commands.size(), 1u);
}

TEST_F(SystemTrayTest, MissingMenuResourceMeansNoAction)
{
    auto tray = MakeTray();
    // No menu has the number 999. Create still succeeds, because the icon does not depend on the
    // menu.
    ASSERT_TRUE(tray->Create({}, kCallback, QStringLiteral("Pelmora Book"), Icon(Qt::red), 999));
    EXPECT_EQ(tray->OnTrayMessage(999, NotifyIcon::WM_RBUTTONUP), 0);
    EXPECT_EQ(tray->OnTrayMessage(999, NotifyIcon::WM_LBUTTONDOWN), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(commands.empty());
}

TEST_F(SystemTrayTest, RightClickShowsTheTrayMenuAndExitReachesTheMainWindow)
{
    auto tray = MakeFrameTray();
    QStringList texts;
    QString defaultText;
    // The lambda may capture locals by reference, because it runs while Click below is still
    // waiting for the menu.
    WhenMenuOpens([&](QMenu* menu) {
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        defaultText = menu->defaultAction() ? menu->defaultAction()->text() : QString();
        // The letter after the & chooses the item. This also closes the menu, without which Click
        // would not return.
        QTest::keyClick(menu, Qt::Key_X);  // "E&xit"
    });

    EXPECT_EQ(area.Click(NotifyIcon::WM_RBUTTONUP), 1);
    EXPECT_EQ(texts, (QStringList{"&Display Pelmora...", "&About Pelmora...", "-", "E&xit"}));
    EXPECT_EQ(defaultText, QStringLiteral("&Display Pelmora..."));
    // Like a tracked popup, the menu posts its command: it arrives after the menu is gone.
    EXPECT_TRUE(commands.empty());
    // Runs the event loop until the posted command arrives or the wait times out.
    QTRY_COMPARE(commands, std::vector<int>{ID_APP_EXIT});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(SystemTrayTest, DismissedMenuSendsNothing)
{
    auto tray = MakeFrameTray();
    tray->SetMenuDefaultItem(ID_APP_ABOUT, false);
    QString defaultText;
    WhenMenuOpens([&](QMenu* menu) {
        defaultText = menu->defaultAction() ? menu->defaultAction()->text() : QString();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    EXPECT_EQ(area.Click(NotifyIcon::WM_RBUTTONUP), 1);
    // The default item is one setting with two uses: the menu marks it here, and a left press
    // sends it.
    EXPECT_EQ(defaultText, QStringLiteral("&About Pelmora..."));
    // A chosen command would arrive by the event loop, so the list being empty means something
    // only after the loop has run for a while.
    QTest::qWait(20);
    EXPECT_TRUE(commands.empty());
}

// The main window's two states: shown (window visible, no icon in the area) and
// in tray (window hidden, icon in the area), left by Place in Tray, by Display
// from the tray menu or a left press on the icon, and Exit, which removes the icon.
TEST_F(SystemTrayTest, ShownAndInTrayStatesOfTheMainWindow)
{
    auto tray = MakeFrameTray();
    // MakeFrameTray leaves the icon in the area, so it is hidden first to reach the state with the
    // window shown.
    tray->HideIcon();
    m_window.show();
    m_target.On(ID_PLACE_IN_TRAY, [&] {
        m_window.hide();
        tray->ShowIcon();
    });
    m_target.On(ID_DISPLAY_PELMORA, [&] {
        tray->HideIcon();
        m_window.show();
    });
    // Exit destroys the tray while the receiver stored in the area still points to it, so this
    // must be the last step that uses the icon.
    m_target.On(ID_APP_EXIT, [&] { tray.reset(); });
    // Exactly one of the two, window or icon, may be present after each step.
    const auto expectShown = [&](bool shown, const char* step) {
        EXPECT_EQ(m_window.isVisible(), shown) << step;
        EXPECT_EQ(area.present, !shown) << step;
    };
    expectShown(true, "after start");

    // The command runs before SendCommand returns, so the state can be checked straight away. The
    // menu steps below need the QTRY macros instead.
    mainwindow::SendCommand(ID_PLACE_IN_TRAY);
    expectShown(false, "place in tray");
    area.Click(NotifyIcon::WM_LBUTTONDOWN);
    expectShown(true, "left press on the icon");

    mainwindow::SendCommand(ID_PLACE_IN_TRAY);
    WhenMenuOpens([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_D); });
    area.Click(NotifyIcon::WM_RBUTTONUP);
    QTRY_VERIFY(m_window.isVisible());
    expectShown(true, "display from the tray menu");

    mainwindow::SendCommand(ID_PLACE_IN_TRAY);
    WhenMenuOpens([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_X); });
    area.Click(NotifyIcon::WM_RBUTTONUP);
    // The lambda for Exit empties this very pointer, so waiting for it to become null is waiting
    // for the posted command.
    QTRY_VERIFY(!tray);
    EXPECT_FALSE(area.present);
    EXPECT_EQ(commands.back(), ID_APP_EXIT);
}

} // namespace
