#include "app/mainframe.h"

#include "app/filedrop.h"
#include "app/findbox.h"
#include "app/menubuilder.h"
#include "app/systemtray.h"
#include "platform/document.h"
#include "platform/icons.h"
#include "platform/lockkeys.h"
#include "platform/profilestore.h"
#include "res/menus.h"
#include "res/resource.h"
#include "res/strings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

QString FromRes(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Theme names of the toolbar pictures (bundled fallbacks of the same name).
QString IconName(int id)
{
    switch (id) {
    case ID_FILE_NEW: return QStringLiteral("contact-new");
    case ID_PROPERTIES: return QStringLiteral("document-properties");
    case ID_DELETE: return QStringLiteral("edit-delete");
    case ID_EMAIL: return QStringLiteral("mail-message-new");
    case ID_DIAL: return QStringLiteral("call-start");
    case ID_VIEW_NOTES: return QStringLiteral("view-list-details");
    case ID_PLACE_IN_TRAY: return QStringLiteral("go-down");
    case ID_FILE_IMPORT: return QStringLiteral("document-import");
    case ID_APP_EXIT: return QStringLiteral("application-exit");
    case ID_APP_ABOUT: return QStringLiteral("help-about");
    default: return {};
    }
}

// Where the window's size and place are kept between runs (client area, in
// global coordinates, as it is when not maximised).
const QString kPlacementSection = QStringLiteral("MainWindow");
constexpr int kNotStored = std::numeric_limits<int>::min();
// Beyond any screen: such a value was not written by the program.
constexpr int kMaxCoordinate = 1 << 20;
// A comfortable first size.
constexpr QSize kDefaultSize(760, 460);

} // namespace

CMainFrame::CMainFrame(Document& document, QWidget* view, CommandTarget* viewTarget, CommandTarget* app,
                       bool startInTray)
    : m_document(document), m_app(app)
{
    setObjectName(QStringLiteral("MainFrame"));
    // The caption is the application's title alone, never the data file's name.
    setWindowTitle(QStringLiteral("Pelmora"));
    setWindowIcon(icons::Bundled(QStringLiteral("pelmora")));
    m_router.SetChain({viewTarget, &m_document, this, m_app});
    m_document.SetDialogParent(this);

    setCentralWidget(view);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    BindCommands();
    CreateTrayIcon();
    RestorePlacement();

    qApp->installEventFilter(this);
    setAcceptDrops(true);
    UpdateIndicators();
    mainwindow::Set(this, &m_router);
    if (startInTray)
        mainwindow::PostCommand(ID_PLACE_IN_TRAY);
    m_actions->ScheduleUpdate();
}

CMainFrame::~CMainFrame()
{
    m_trayIcon.reset();
    if (mainwindow::Get() == this)
        mainwindow::Set(nullptr, nullptr);
}

QAction* CMainFrame::ActionFor(int id, const QString& text)
{
    QAction* action = m_actions->Action(id);
    if (!text.isEmpty() && action->text().isEmpty())
        action->setText(text);
    return action;
}

void CMainFrame::CreateActions()
{
    m_actions = new CommandActions(this, m_router);
    for (int id : {ID_FILE_NEW, ID_PROPERTIES, ID_DELETE, ID_FILE_IMPORT, ID_APP_EXIT, ID_VIEW_TOOLBAR,
                   ID_VIEW_STATUS_BAR, ID_VIEW_CUSTOMIZE_HEADER, ID_VIEW_HEADER_FORMAT, ID_VIEW_NOTES,
                   ID_DIAL, ID_DIAL_HOME, ID_DIAL_BUSINESS, ID_DIAL_MOBILE, ID_EMAIL, ID_APP_ABOUT,
                   ID_PLACE_IN_TRAY, ID_DISPLAY_PELMORA, ID_FILE_OPEN, ID_FILE_SAVE, ID_VIEW_START_AT_LOGIN,
                   ID_EDIT_FIND, ID_FIND_CONTACT, ID_FILE_SYNC_FOLDER}) {
        QAction* action = m_actions->Action(id);
        action->setStatusTip(res::StatusTip(id));
        const QString tip = res::ToolTip(id);
        if (!tip.isEmpty())
            action->setToolTip(tip);
        const QString icon = IconName(id);
        if (!icon.isEmpty())
            action->setIcon(icons::Get(icon));
    }
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_START_AT_LOGIN, ID_VIEW_NOTES}) {
        QAction* action = m_actions->Action(id);
        action->setCheckable(true);
        // Styles draw a menu item's picture in place of its check mark; the toolbar keeps it.
        action->setIconVisibleInMenu(false);
    }
    m_actions->Action(ID_DIAL)->setText(tr("Dial"));
    m_actions->Action(ID_PLACE_IN_TRAY)->setText(tr("Place in Tray"));

    // Accelerator table 128: every key reaches its command, menu item or not.
    std::map<int, QList<QKeySequence>> keys;
    for (const res::Accelerator& accelerator : res::Accelerators(IDR_MAINFRAME))
        keys[accelerator.command] << QKeySequence(FromRes(accelerator.keys));
    for (const auto& [id, sequences] : keys) {
        QAction* action = m_actions->Action(id);
        action->setShortcuts(sequences);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

void CMainFrame::CreateMenus()
{
    menubuilder::FillMenuBar(menuBar(), res::Menu(IDR_MAINFRAME),
                             [this](int id, const QString& text) { return ActionFor(id, text); });
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, m_actions, &CommandActions::UpdateAll);
}

void CMainFrame::ShowActionMenu(QPoint globalPos)
{
    // The menu bar's menu that holds the E-Mail command is the Action menu.
    QAction* email = m_actions->Action(ID_EMAIL);
    for (QAction* top : menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (menu && menu->actions().contains(email)) {
            menu->exec(globalPos);
            return;
        }
    }
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(tr("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int id : res::ToolbarButtons(IDR_MAINFRAME)) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_actions->Action(id);
        m_toolBar->addAction(action);
        if (id != ID_DIAL)
            continue;
        // The Dial button carries the drop-down menu 133 under its arrow.
        m_dialButton = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action));
        auto* dropDown = new QMenu(m_dialButton);
        const auto menu = res::Menu(IDR_DIALDROPDOWN);
        if (!menu.empty())
            menubuilder::AppendItems(dropDown, menu.front().children,
                                     [this](int command, const QString& text) { return ActionFor(command, text); });
        connect(dropDown, &QMenu::aboutToShow, m_actions, &CommandActions::UpdateAll);
        m_dialButton->setMenu(dropDown);
        m_dialButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The toolbar's own button for the buttons that do not fit has no text.
    for (QToolButton* button : m_toolBar->findChildren<QToolButton*>())
        if (qstrcmp(button->metaObject()->className(), "QToolBarExtension") == 0)
            button->setAccessibleName(tr("More Buttons"));
    // The search field sits at the right end: the free width, then the field, as one
    // named group of the toolbar.
    auto* findGroup = new QWidget(m_toolBar);
    findGroup->setObjectName(QStringLiteral("FindGroup"));
    findGroup->setAccessibleName(tr("Find"));
    findGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* findLayout = new QHBoxLayout(findGroup);
    findLayout->setContentsMargins(0, 0, 0, 0);
    findLayout->addStretch(1);
    m_findBox = new CFindBox(findGroup);
    findLayout->addWidget(m_findBox);
    m_toolBar->addWidget(findGroup);
}

void CMainFrame::ShowSearchStatus(const QString& text)
{
    m_readyLabel->setText(text.isEmpty() ? res::Text(IDS_IDLEMESSAGE) : text);
}

void CMainFrame::CreateStatusBar()
{
    m_readyLabel = new QLabel(res::Text(IDS_IDLEMESSAGE), this);
    statusBar()->addWidget(m_readyLabel, 1);
    int index = 0;
    // The panes show short marks; a screen reader says what each one stands for.
    const QString spoken[] = {tr("Caps Lock"), tr("Num Lock"), tr("Scroll Lock")};
    for (int id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        auto* indicator = new QLabel(res::Text(id), this);
        indicator->setObjectName(FromRes(res::String(id)));
        indicator->setAccessibleName(spoken[index]);
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(indicator->text()) + 12);
        indicator->setEnabled(false);
        statusBar()->addPermanentWidget(indicator);
        m_indicators[index++] = indicator;
    }
}

void CMainFrame::CreateTrayIcon()
{
    // The icon is created at once but stays out of the notification area while
    // the window is visible.
    m_trayIcon = std::make_unique<CSystemTray>();
    m_trayIcon->Create(
        [this](unsigned message, unsigned wParam, long lParam) -> long {
            return message == WM_TRAYNOTIFY ? m_trayIcon->OnTrayMessage(wParam, lParam) : 0;
        },
        WM_TRAYNOTIFY, QStringLiteral("Pelmora Book"), icons::Bundled(QStringLiteral("pelmora")), IDR_TRAYMENU);
    m_trayIcon->HideIcon();
}

void CMainFrame::BindCommands()
{
    OnCommand(ID_PLACE_IN_TRAY, [this] { OnPlaceInTray(); });
    OnCommand(ID_DISPLAY_PELMORA, [this] { OnDisplayPelmora(); });
    OnCommand(ID_APP_EXIT, [this] { close(); });
    OnCommand(ID_EDIT_FIND, [this] {
        m_toolBar->show();
        m_findBox->Activate();
    });
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CmdUI& ui) { ui.SetCheck(m_toolBar->isVisible()); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
}

void CMainFrame::OnPlaceInTray()
{
    if (m_trayIcon->ShowIcon() || m_trayIcon->IsIconVisible()) {
        StopWaitingForTray();
        hide();
        return;
    }
    // Without a notification area a hidden window could not be brought back: it
    // goes to the taskbar instead, and into the tray once a panel offers one (at
    // login the panel often starts after the program).
    m_bTrayPending = true;
    showMinimized();
    m_trayIcon->CallWhenAreaAvailable([this] {
        if (m_bTrayPending && isMinimized())
            OnPlaceInTray();
    });
}

void CMainFrame::StopWaitingForTray()
{
    if (!m_bTrayPending)
        return;
    m_bTrayPending = false;
    m_trayIcon->CallWhenAreaAvailable({});
}

void CMainFrame::changeEvent(QEvent* event)
{
    // The user took the minimised window back: it no longer waits for the tray.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        StopWaitingForTray();
    QMainWindow::changeEvent(event);
}

bool CMainFrame::IsInTray() const { return m_trayIcon->IsIconVisible(); }

void CMainFrame::OnDisplayPelmora()
{
    StopWaitingForTray();
    m_trayIcon->HideIcon();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // What the user does anywhere in the program may change which commands apply:
    // the update handlers run once the event loop is idle again.
    switch (event->type()) {
    case QEvent::KeyRelease:
        UpdateIndicators();
        [[fallthrough]];
    case QEvent::MouseButtonRelease:
    case QEvent::WindowActivate:
        m_actions->ScheduleUpdate();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ShowStatus(const QString& text) { statusBar()->showMessage(text); }

void CMainFrame::UpdateIndicators()
{
    const lockkeys::State state = lockkeys::Query();
    const bool on[3] = {state.caps, state.num, state.scroll};
    for (int i = 0; i < 3; ++i)
        m_indicators[i]->setEnabled(state.known && on[i]);
}

void CMainFrame::RestorePlacement()
{
    const ProfileStore& profile = ProfileStore::Current();
    const auto stored = [&profile](const char* entry) {
        return profile.GetProfileInt(kPlacementSection, QString::fromLatin1(entry), kNotStored);
    };
    const int left = stored("Left"), top = stored("Top"), width = stored("Width"), height = stored("Height");

    // A size or place damaged by hand counts as none.
    const bool sized = width > 0 && height > 0 && width <= kMaxCoordinate && height <= kMaxCoordinate;
    const bool placed = left != kNotStored && top != kNotStored && std::abs(left) <= kMaxCoordinate
                        && std::abs(top) <= kMaxCoordinate;
    QSize size = sized ? QSize(width, height) : kDefaultSize;

    // The screen the window was on, if it is still there; never larger than its free
    // area (at 200 % scaling the first size is larger than some screens).
    const QScreen* display = placed ? QGuiApplication::screenAt(QRect(QPoint(left, top), size).center()) : nullptr;
    if (!display)
        display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display) {
        resize(size);
        return;
    }
    // The window manager's title bar goes above the client area: room is left for it.
    QRect area = display->availableGeometry();
    area.setTop(std::min(area.top() + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), area.bottom()));
    const QSize fitting = size.boundedTo(area.size());
    if (placed) {
        // Wholly on the screen: a screen that went away or shrank leaves no part out of reach.
        const int x = std::clamp(left, area.left(), area.right() + 1 - fitting.width());
        const int y = std::clamp(top, area.top(), area.bottom() + 1 - fitting.height());
        setGeometry(QRect(QPoint(x, y), fitting));
    } else if (fitting != size) {
        setGeometry(QRect(area.topLeft(), fitting));  // as large as the screen allows
    } else {
        resize(size);  // the window manager places it
    }
    if (profile.GetProfileInt(kPlacementSection, QStringLiteral("Maximized"), 0) == 1)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::SavePlacement() const
{
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    if (!normal.isValid())
        return;
    ProfileStore& profile = ProfileStore::Current();
    profile.WriteProfileInt(kPlacementSection, QStringLiteral("Left"), normal.left());
    profile.WriteProfileInt(kPlacementSection, QStringLiteral("Top"), normal.top());
    profile.WriteProfileInt(kPlacementSection, QStringLiteral("Width"), normal.width());
    profile.WriteProfileInt(kPlacementSection, QStringLiteral("Height"), normal.height());
    profile.WriteProfileInt(kPlacementSection, QStringLiteral("Maximized"), isMaximized() ? 1 : 0);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    emit closing();
    if (!m_document.SaveModified()) {
        event->ignore();
        return;
    }
    SavePlacement();
    event->accept();
    emit closed();
}

// ---- dropped files ------------------------------------------------------------

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!filedrop::ImportableFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (!filedrop::ImportableFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList files = filedrop::ImportableFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop returns: an import may show a dialog, which must not run
    // inside the file manager's drag.
    QMetaObject::invokeMethod(this, [this, files] { emit filesDropped(files); }, Qt::QueuedConnection);
}
