// The main frame: menus, toolbar, status bar, accelerators and the /tray start.
#include "app/findbox.h"
#include "app/mainframe.h"
#include "platform/notifyicon.h"
#include "app/pelmoraapp.h"
#include "model/pelmoradoc.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <utility>
#include <functional>

namespace {

// A separator becomes "-", so comparing one list checks the wording, the order and the grouping
// together. The ampersands that mark the mnemonics stay in the text.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Returns null when the entry has no menu of its own; the callers use the result unchecked. The
// index follows the menu bar's order, so 2 is Action.
QMenu* TopMenu(CMainFrame& frame, int index) { return frame.menuBar()->actions().at(index)->menu(); }

// What a menu asks the style to draw for one of its items.
QStyleOptionMenuItem DrawnItem(QMenu* menu, int index)
{
    // QMenu keeps initStyleOption() protected. The using declaration makes it callable, so a test
    // can read what would be painted without painting.
    class Probe final : public QMenu {
    public:
        using QMenu::initStyleOption;
    };
    QAction* action = menu->actions().at(index);
    // A menu of the menu bar shows shortcuts; a lone menu only where the platform says so.
    action->setShortcutVisibleInContextMenu(true);
    // The probe borrows the action: addAction() takes no ownership, so the action stays in its
    // real menu when the probe goes.
    Probe probe;
    probe.addAction(action);
    QStyleOptionMenuItem option;
    // The option's text joins label and shortcut with a tab, as in "&New\tCtrl+N".
    probe.initStyleOption(&option, action);
    return option;
}

// Member order matters: m_env is built before m_app and destroyed after it, so the application
// lives wholly inside the test environment. m_frame is borrowed from m_app.
class MainFrameTest : public testing::Test {
protected:
    // The default stands for a start with the program name alone. A failed ASSERT leaves this
    // function before m_frame is set, so the frame pointer stays null.
    void Start(const QStringList& arguments = {QStringLiteral("pelmora")})
    {
        ASSERT_TRUE(m_app.InitInstance(arguments));
        m_frame = m_app.Frame();
    }

    AppTestEnvironment m_env;
    CPelmoraApp m_app;
    CMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameTest, MenuHoldsTheCommandsInTheirOrder)
{
    Start();
    EXPECT_EQ(Texts(m_frame->menuBar()->actions()),
              (QStringList{"&File", "&View", "&Action", "&Help"}));
    EXPECT_EQ(Texts(TopMenu(*m_frame, 0)->actions()),
              (QStringList{"&New", "-", "&Properties", "&Delete", "-", "&Import...", "&Export", "&Sync Folder...", "-",
                           "E&xit"}));
    // Separators count as entries: New is 0, a separator 1, Properties 2, Delete 3, a separator 4,
    // Import 5, and so Export is 6.
    EXPECT_EQ(Texts(TopMenu(*m_frame, 0)->actions().at(6)->menu()->actions()),
              (QStringList{"&vCard...", "&Comma Separated Values..."}));
    EXPECT_EQ(Texts(TopMenu(*m_frame, 1)->actions()),
              (QStringList{"&Toolbar", "&Status Bar", "Start at &Login in the Tray", "-", "&Customize Header...",
                           "&Header Format...", "&Notes", "-", "Find Contact..."}));
    EXPECT_EQ(Texts(TopMenu(*m_frame, 2)->actions()), (QStringList{"&Dial", "&E-Mail"}));
    EXPECT_EQ(Texts(TopMenu(*m_frame, 2)->actions().at(0)->menu()->actions()),
              (QStringList{"Dial &Home", "Dial &Business", "Dial &Mobile"}));
    EXPECT_EQ(Texts(TopMenu(*m_frame, 3)->actions()), (QStringList{"&About Pelmora..."}));
}

TEST_F(MainFrameTest, MenuItemsShowTheirKeysAndCheckMarks)
{
    Start();
    // Index 2 because the separator after New takes index 1. Properties answers to Alt+Return too,
    // but the menu names Alt+Enter.
    EXPECT_EQ(DrawnItem(TopMenu(*m_frame, 0), 2).text, QStringLiteral("&Properties\tAlt+Enter"));
    EXPECT_EQ(DrawnItem(TopMenu(*m_frame, 0), 0).text, QStringLiteral("&New\tCtrl+N"));

    // A checkable item draws its check mark, not the picture its toolbar button has.
    m_frame->Actions().Action(ID_VIEW_NOTES)->trigger();
    // The trigger runs the command; the check mark is read after this update has brought the
    // actions in step with the window.
    m_frame->Actions().UpdateAll();
    QMenu* view = TopMenu(*m_frame, 1);
    // The position is looked up through the action itself, so moving Notes within the View menu
    // does not disturb this test.
    const QStyleOptionMenuItem notes =
        DrawnItem(view, static_cast<int>(view->actions().indexOf(m_frame->Actions().Action(ID_VIEW_NOTES))));
    EXPECT_EQ(notes.text, QStringLiteral("&Notes"));
    EXPECT_NE(notes.checkType, QStyleOptionMenuItem::NotCheckable);
    EXPECT_TRUE(notes.checked);
    EXPECT_TRUE(notes.icon.isNull());
    EXPECT_FALSE(m_frame->Actions().Action(ID_VIEW_NOTES)->icon().isNull()) << "the toolbar keeps its picture";
}

TEST_F(MainFrameTest, ToolbarButtonsCarryTheirTooltipsAndStatusTexts)
{
    Start();
    auto* toolBar = m_frame->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->iconSize(), QSize(32, 32));
    QList<int> ids;
    // This list is a copy, so taking its last entry below leaves the toolbar alone. The 11 entries
    // are seven command buttons, three separators and the search field.
    QList<QAction*> actions = toolBar->actions();
    // The search field closes the bar, in a group that takes the free width.
    ASSERT_EQ(actions.size(), 11);
    // The bar holds the group around the search field, not the field itself, hence the comparison
    // with its parent.
    EXPECT_EQ(toolBar->widgetForAction(actions.takeLast()), m_frame->FindBox()->parentWidget());
    // The command's identifier travels in the action's data. A separator is written as 0, so the
    // list also pins where the groups part.
    for (QAction* action : actions)
        ids << (action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(ids, (QList<int>{ID_FILE_NEW, ID_PROPERTIES, ID_DELETE, 0, ID_EMAIL, ID_DIAL, 0, ID_VIEW_NOTES, 0,
                               ID_PLACE_IN_TRAY}));

    struct Expected { int id; const char* tip; const char* status; };
    const Expected table[] = {
        {ID_FILE_NEW, "New", "Add a new Contact"},        {ID_PROPERTIES, "Properties", "Show Properties"},
        {ID_DELETE, "Delete", "Delete Contact"},           {ID_EMAIL, "E-Mail", "Send an e-mail"},
        {ID_DIAL, "Dial", "Dial Phone Number"},           {ID_VIEW_NOTES, "Notes", "View Notes"},
        {ID_PLACE_IN_TRAY, "Place in Tray", "Place in Tray"},
    };
    for (const Expected& row : table) {
        QAction* action = m_frame->Actions().Action(row.id);
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(row.tip)) << row.id;
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(row.status)) << row.id;
        EXPECT_FALSE(action->icon().isNull()) << row.id;
    }
    // Import and Dial Home have no button in the bar, yet their actions carry status texts for the
    // menus.
    EXPECT_EQ(m_frame->Actions().Action(ID_FILE_IMPORT)->statusTip(),
              QStringLiteral("Import a comma seprated address file"));
    EXPECT_EQ(m_frame->Actions().Action(ID_DIAL_HOME)->statusTip(), QStringLiteral("Dial home number."));
}

TEST_F(MainFrameTest, DialButtonOpensTheDialCommandsUnderIt)
{
    Start();
    QToolButton* dial = m_frame->DialButton();
    ASSERT_NE(dial, nullptr);
    // In this mode the button's face runs Dial itself, and the arrow beside it opens the menu.
    EXPECT_EQ(dial->popupMode(), QToolButton::MenuButtonPopup);
    ASSERT_NE(dial->menu(), nullptr);
    EXPECT_EQ(Texts(dial->menu()->actions()), (QStringList{"Dial &Home", "Dial &Business", "Dial &Mobile"}));
    // This compares pointers, not texts: with one shared action, whatever enables or greys the
    // item in one menu does so in the other.
    EXPECT_EQ(dial->menu()->actions().at(0), m_frame->Actions().Action(ID_DIAL_HOME))
        << "the drop-down's items are enabled like the Action menu's";
}

TEST_F(MainFrameTest, StatusBarSaysReadyAndShowsTheCommandPointedAt)
{
    Start();
    // The search goes through nested children as well, and the checks ask whether a text is
    // present, so the panes may change their order.
    const auto labels = m_frame->statusBar()->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* label : labels)
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Ready")));
    EXPECT_TRUE(texts.contains(QStringLiteral("CAP")));
    EXPECT_TRUE(texts.contains(QStringLiteral("NUM")));
    EXPECT_TRUE(texts.contains(QStringLiteral("SCRL")));

    // This sends the frame the status tip event that pointing at a menu item would cause. The text
    // arrives as a temporary message, apart from the "Ready" label.
    m_frame->Actions().Action(ID_DELETE)->showStatusText(m_frame);
    EXPECT_EQ(m_frame->statusBar()->currentMessage(), QStringLiteral("Delete Contact"));
}

TEST_F(MainFrameTest, AcceleratorsReachTheirCommands)
{
    Start();
    struct Key { const char* keys; int id; };
    // Properties is listed twice because Qt treats the main Return key and the keypad's Enter as
    // different keys; a shortcut on one does not answer to the other.
    const Key table[] = {{"Ctrl+N", ID_FILE_NEW}, {"Alt+Return", ID_PROPERTIES}, {"Alt+Enter", ID_PROPERTIES}, {"Ctrl+S", ID_FILE_SAVE},
                         {"Ctrl+O", ID_FILE_OPEN}, {"Ctrl+C", ID_EDIT_COPY}, {"Shift+Del", ID_EDIT_CUT},
                         {"Shift+Ins", ID_EDIT_PASTE}, {"Alt+Backspace", ID_EDIT_UNDO}};
    for (const Key& key : table)
        EXPECT_TRUE(m_frame->Actions().Action(key.id)->shortcuts().contains(QKeySequence(QString::fromUtf8(key.keys))))
            << key.keys;

    // Ctrl+S writes the file even when nothing changed.
    m_env.Write(QStringLiteral("Pelmora.dat"), "garbage that a save replaces");
    // Qt matches a window's shortcuts while that window is active, so the key press has to wait
    // for activation.
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // An empty collection is stored as two zero bytes. The length is given because a QByteArray
    // made from the bare literal would end at the first zero and be empty.
    EXPECT_EQ(m_env.Read(QStringLiteral("Pelmora.dat")), QByteArray("\0\0", 2));
}

TEST_F(MainFrameTest, ToolbarAndStatusBarCanBeSwitchedOff)
{
    Start();
    auto* toolBar = m_frame->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    m_frame->Actions().Action(ID_VIEW_TOOLBAR)->trigger();
    EXPECT_FALSE(toolBar->isVisible());
    // The check mark is compared after an update, because hiding the bar and refreshing the action
    // are separate steps.
    m_frame->Actions().UpdateAll();
    EXPECT_FALSE(m_frame->Actions().Action(ID_VIEW_TOOLBAR)->isChecked());
    m_frame->Actions().Action(ID_VIEW_STATUS_BAR)->trigger();
    EXPECT_FALSE(m_frame->statusBar()->isVisible());
}

TEST_F(MainFrameTest, TrayArgumentIsCaseSensitiveAndMayStandInsideAnother)
{
    struct Case { const char* argument; bool hidden; };
    // "x/trayy" holds "/tray" from its second character on and so counts; "/TRAY" differs in case
    // and does not. Every case gets a fresh environment, declared before the application so that
    // it outlives it.
    for (const Case& c : {Case{"/tray", true}, Case{"x/trayy", true}, Case{"/TRAY", false}}) {
        AppTestEnvironment env;
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({QStringLiteral("pelmora"), QString::fromUtf8(c.argument)}));
        EXPECT_TRUE(app.Frame()->isVisible()) << "the window shows first, then the posted command hides it";
        // The command that hides the window waits in the event queue until this call delivers it.
        QApplication::processEvents();
        // No fake notification area is installed here, so the outcome depends on the desktop: an
        // icon if it has such an area, else a minimised window. Either counts as hidden.
        EXPECT_EQ(app.Frame()->IsInTray() || app.Frame()->isMinimized(), c.hidden) << c.argument;
    }
}

// The window's size and place are kept in the settings file between runs.
class PlacementTest : public testing::Test {
protected:
    // The body runs after m_env is built, so the settings path can already be asked for.
    PlacementTest() { Reopen(); }
    // A new store on the same file: what the next run of the program reads.
    void Reopen() { ProfileStore::SetCurrent(std::make_unique<SettingsProfileStore>(m_env.Path(kSettings))); }
    // The text must be on disk before the store is replaced, so that the next application starts
    // from it and not from values an earlier store holds.
    void WriteSettings(const char* text)
    {
        m_env.Write(kSettings, QByteArray(text));
        Reopen();
    }
    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static inline const QString kSettings = QStringLiteral("Pelmora.conf");
    AppTestEnvironment m_env;
};

TEST_F(PlacementTest, SizePlaceAndMaximisedStateReturnInTheNextRun)
{
    // Must fit the free screen area, or the start would move or shrink it: the right edge is at 40
    // + 560 = 600, the bottom at 30 + 380 = 410, and the top has to clear the title bar's room.
    const QRect placed(40, 30, 560, 380);
    {
        // The inner block ends this run: the application is gone before the store is replaced and
        // the file is read.
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({}));
        app.Frame()->setGeometry(placed);
        app.Frame()->close();
    }
    Reopen();
    const QByteArray written = m_env.Read(kSettings);
    EXPECT_TRUE(written.contains("[MainWindow]")) << written.constData();
    EXPECT_TRUE(written.contains("Width=560")) << written.constData();
    {
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.Frame()->geometry(), placed);
        EXPECT_FALSE(app.Frame()->isMaximized());
        // Closing while maximised must not overwrite the remembered size with the screen's: the
        // third run checks both the maximised state and the old rectangle.
        app.Frame()->showMaximized();
        app.Frame()->close();
    }
    Reopen();
    {
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(app.Frame()->isMaximized());
        EXPECT_EQ(app.Frame()->normalGeometry(), placed) << "the size to go back to";
    }
}

TEST_F(PlacementTest, StoredPlacementIsKeptWhollyOnTheScreen)
{
    // The screen's free area below the room a title bar takes.
    const QRect screen = Available().adjusted(0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
    // The size used when the settings give no usable one, cut down on a screen smaller than that.
    const QSize firstSize = QSize(760, 460).boundedTo(screen.size());
    struct Case {
        const char* settings;
        QRect expected; // at (0, 0): only the size counts
    };
    // On a free area whose right() is 1023 and bottom() is 767, Top=5000 is pulled up to 768 - 300
    // = 468 and Left=2000 back to 1024 - 400 = 624; the + 1 is there because QRect's right() and
    // bottom() name the last pixel inside. The third case presumes a free area ending before 2400.
    // In the last case left plus width exceeds an int, and the whole placement gives way to the
    // first size, even the valid height.
    const Case cases[] = {
        {"[MainWindow]\nWidth=100000\nHeight=100000\n", QRect(QPoint(), screen.size())},
        {"[MainWindow]\nLeft=-3000\nTop=5000\nWidth=400\nHeight=300\n",
         QRect(screen.left(), screen.bottom() + 1 - 300, 400, 300)},
        {"[MainWindow]\nLeft=2000\nTop=100\nWidth=400\nHeight=300\n",
         QRect(screen.right() + 1 - 400, 100, 400, 300)},
        {"[MainWindow]\nWidth=-5\nHeight=abc\n", QRect(QPoint(), firstSize)},
        {"[MainWindow]\nLeft=2147483647\nTop=0\nWidth=2147483647\nHeight=300\n", QRect(QPoint(), firstSize)},
    };
    for (const Case& c : cases) {
        WriteSettings(c.settings);
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({}));
        const QRect shown = app.Frame()->geometry();
        EXPECT_EQ(shown.size(), c.expected.size()) << c.settings;
        // A null point is (0, 0), the mark in the table for a case whose place is not compared.
        if (!c.expected.topLeft().isNull())
            EXPECT_EQ(shown.topLeft(), c.expected.topLeft()) << c.settings;
        // A window as large as the free area has one place left where it lies wholly inside, so
        // here the position is checked as well.
        if (shown.size() == screen.size())
            EXPECT_EQ(shown, screen) << c.settings;
    }
}

} // namespace

namespace {

// A notification area that records what is in it.
class FakeArea {
public:
    // While false, adding an icon fails, as on a desktop with no panel running.
    bool available = true;
    std::vector<unsigned> icons; // identifiers of the icons in the area
    // The data of the latest successful Add, with the receiver that mouse messages go to. Removing
    // the icon does not clear it.
    NotifyIconData last;
    std::function<void()> waiting; // who waits for the area to appear

    // A panel takes over the notification area.
    void Appear()
    {
        // Set before the callback runs, so an icon the callback adds is accepted. The callback is
        // moved out first: it runs once, and may register a new wait without having it wiped.
        available = true;
        if (auto onAvailable = std::exchange(waiting, {}))
            onAvailable();
    }
};

// Holds no icon state of its own. What is shown lives in the FakeArea, which must outlive this
// object and can be inspected after it is gone.
class FakeNotifyIcon final : public NotifyIcon {
public:
    explicit FakeNotifyIcon(FakeArea& area) : m_area(area) {}
    bool Add(const NotifyIconData& data) override
    {
        // A second icon with the same identifier is refused, so the list holds no duplicates and
        // Delete may stop at the first match.
        if (!m_area.available || In(data.uID))
            return false;
        m_area.icons.push_back(data.uID);
        m_area.last = data;
        return true;
    }
    bool Modify(const NotifyIconData& data) override { return In(data.uID); }
    bool Delete(const NotifyIconData& data) override
    {
        const auto it = std::find(m_area.icons.begin(), m_area.icons.end(), data.uID);
        if (it == m_area.icons.end())
            return false;
        m_area.icons.erase(it);
        return true;
    }
    // There is room for one waiter: a new function replaces the old one, and an empty one cancels
    // the wait.
    void CallWhenAvailable(std::function<void()> onAvailable) override { m_area.waiting = std::move(onAvailable); }

private:
    bool In(unsigned id) const { return std::find(m_area.icons.begin(), m_area.icons.end(), id) != m_area.icons.end(); }
    FakeArea& m_area;
};

class TrayStateTest : public testing::Test {
protected:
    TrayStateTest()
    {
        // Must be in place before a test creates its application, so the frame gets icons that
        // write to m_area.
        NotifyIcon::SetTestFactory([this] { return std::make_unique<FakeNotifyIcon>(m_area); });
    }
    // The factory holds a pointer to this fixture, so it has to be withdrawn before the fixture is
    // gone.
    ~TrayStateTest() override { NotifyIcon::SetTestFactory({}); }

    // Plays the desktop's part by handing a mouse message straight to the receiver registered with
    // the icon. An icon must have been added before; the receiver's answer is returned.
    long Mouse(long message) { return m_area.last.receiver(m_area.last.uCallbackMessage, m_area.last.uID, message); }

    FakeArea m_area;
    AppTestEnvironment m_env;
};

TEST_F(TrayStateTest, PlaceInTrayAndDisplayMoveBetweenTheTwoStates)
{
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.Frame();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(m_area.icons.empty()) << "no icon while the window shows";

    frame.Actions().Action(ID_PLACE_IN_TRAY)->trigger();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(m_area.icons, std::vector<unsigned>{IDR_TRAYMENU});
    EXPECT_EQ(m_area.last.szTip, QStringLiteral("Pelmora Book"));
    EXPECT_EQ(m_area.last.uCallbackMessage, unsigned(CMainFrame::WM_TRAYNOTIFY));

    // A left press on the icon runs the tray menu's default item, Display Pelmora.
    EXPECT_EQ(Mouse(NotifyIcon::WM_LBUTTONDOWN), 1);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(m_area.icons.empty());

    frame.Actions().Action(ID_PLACE_IN_TRAY)->trigger();
    // The same way back as the click above, this time through the command itself.
    frame.Actions().Action(ID_DISPLAY_PELMORA)->trigger();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(m_area.icons.empty());
}

TEST_F(TrayStateTest, TrayStartEndsHiddenWithTheIconShown)
{
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("pelmora"), QStringLiteral("/tray")}));
    // The /tray start posts its hide command, so the window stays up until the events are
    // processed.
    QApplication::processEvents();
    EXPECT_FALSE(app.Frame()->isVisible());
    EXPECT_EQ(m_area.icons.size(), 1u);
}

TEST_F(TrayStateTest, WithoutANotificationAreaTheWindowIsMinimisedInstead)
{
    // Set before the command, so that adding the icon fails and the frame has to fall back to
    // minimising.
    m_area.available = false;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    app.Frame()->Actions().Action(ID_PLACE_IN_TRAY)->trigger();
    EXPECT_TRUE(app.Frame()->isVisible()) << "a hidden window could not be brought back";
    // Qt counts a minimised window as visible, so the state has to be asked for separately.
    EXPECT_TRUE(app.Frame()->isMinimized());
    EXPECT_FALSE(app.Frame()->IsInTray());
}

TEST_F(TrayStateTest, APanelStartedAfterATrayStartTakesTheWindow)
{
    m_area.available = false;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("pelmora"), QStringLiteral("/tray")}));
    QApplication::processEvents();
    CMainFrame& frame = *app.Frame();
    ASSERT_TRUE(frame.isMinimized());
    ASSERT_TRUE(m_area.waiting) << "the frame waits for a notification area";

    // The callback runs inside this call, so the results can be checked without processing events.
    m_area.Appear();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(frame.IsInTray());
    EXPECT_EQ(m_area.icons, std::vector<unsigned>{IDR_TRAYMENU});
    EXPECT_EQ(m_area.last.szTip, QStringLiteral("Pelmora Book"));

    EXPECT_EQ(Mouse(NotifyIcon::WM_LBUTTONDOWN), 1);
    EXPECT_TRUE(frame.isVisible());
    // Coming back must also clear the minimised state the window had before the panel took it;
    // being visible alone would not prove that.
    EXPECT_FALSE(frame.isMinimized());
    EXPECT_TRUE(m_area.icons.empty());
}

TEST_F(TrayStateTest, ARestoredWindowStopsWaitingAndPlaceInTrayTriesAgain)
{
    m_area.available = false;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.Frame();
    frame.Actions().Action(ID_PLACE_IN_TRAY)->trigger();
    ASSERT_TRUE(frame.isMinimized());
    // Restoring the window by hand must withdraw the waiting callback; otherwise a panel started
    // later would hide a window in use.
    frame.showNormal();
    EXPECT_FALSE(m_area.waiting) << "the user took the window back";
    m_area.Appear();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(m_area.icons.empty());

    // The area exists by now, so the same command that minimised the window before puts it in the
    // tray.
    frame.Actions().Action(ID_PLACE_IN_TRAY)->trigger();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(frame.IsInTray());
}

TEST_F(TrayStateTest, ExitFromTheTrayMenuClosesAndNoIconIsLeft)
{
    {
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({}));
        app.Frame()->Actions().Action(ID_PLACE_IN_TRAY)->trigger();
        ASSERT_EQ(m_area.icons.size(), 1u);
        // Adding to the vector directly tells the document nothing, so the modified flag is set by
        // hand to give Exit something to save.
        app.Document()->m_arrPersons.emplace_back();
        app.Document()->SetModifiedFlag();
        // The command is sent without naming a frame, and has to arrive although the window is
        // hidden in the tray.
        EXPECT_TRUE(mainwindow::SendCommand(ID_APP_EXIT));
        EXPECT_FALSE(app.Document()->IsModified()) << "Exit saved the collection";
    }
    // Checked after the block, when the application is destroyed, so an icon left behind by its
    // shutdown would show here.
    EXPECT_TRUE(m_area.icons.empty());
    // Two bytes as in an empty collection's file, plus 29 for the one blank contact, 31 in all.
    EXPECT_EQ(m_env.Read(QStringLiteral("Pelmora.dat")).size(), 2 + 29);
}

} // namespace
