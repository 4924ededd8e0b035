#include "app/mainframe.h"

#include "app/menubuilder.h"
#include "app/systemtray.h"
#include "platform/document.h"
#include "platform/icons.h"
#include "platform/lockkeys.h"
#include "res/menus.h"
#include "res/resource.h"
#include "res/strings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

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
    // A comfortable first size, never larger than the screen (at 200 % scaling too).
    QSize size(760, 460);
    if (const QScreen* display = screen())
        size = size.boundedTo(display->availableSize());
    resize(size);

    qApp->installEventFilter(this);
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
                   ID_DIAL, ID_DIAL_HOME, ID_DIAL_BUSINESS, ID_EMAIL, ID_APP_ABOUT, ID_PLACE_IN_TRAY,
                   ID_DISPLAY_PELMORA, ID_FILE_OPEN, ID_FILE_SAVE, ID_VIEW_START_AT_LOGIN}) {
        QAction* action = m_actions->Action(id);
        action->setStatusTip(res::StatusTip(id));
        const QString tip = res::ToolTip(id);
        if (!tip.isEmpty())
            action->setToolTip(tip);
        const QString icon = IconName(id);
        if (!icon.isEmpty())
            action->setIcon(icons::Get(icon));
    }
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_START_AT_LOGIN, ID_VIEW_NOTES})
        m_actions->Action(id)->setCheckable(true);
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
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CmdUI& ui) { ui.SetCheck(m_toolBar->isVisible()); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
}

void CMainFrame::OnPlaceInTray()
{
    // Without a notification area a hidden window could not be brought back:
    // it goes to the taskbar instead.
    if (!m_trayIcon->ShowIcon() && !m_trayIcon->IsIconVisible()) {
        showMinimized();
        return;
    }
    hide();
}

bool CMainFrame::IsInTray() const { return m_trayIcon->IsIconVisible(); }

void CMainFrame::OnDisplayPelmora()
{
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

void CMainFrame::UpdateIndicators()
{
    const lockkeys::State state = lockkeys::Query();
    const bool on[3] = {state.caps, state.num, state.scroll};
    for (int i = 0; i < 3; ++i)
        m_indicators[i]->setEnabled(state.known && on[i]);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_document.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
