#pragma once
// CMainFrame: the main window with menu, toolbar, status bar and the tray icon;
// routes commands view -> document -> frame -> application.

#include "platform/commandrouting.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class CFindBox;
class CSystemTray;
class Document;
class QLabel;
class QToolButton;
class View;

class CMainFrame final : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    // The frame shows view (a widget that is also the document's view and the first
    // command target); app is the last command target.
    CMainFrame(Document& document, QWidget* view, CommandTarget* viewTarget, CommandTarget* app,
               bool startInTray);
    ~CMainFrame() override;
    Q_DISABLE_COPY_MOVE(CMainFrame)

    const CommandRouter& Router() const { return m_router; }
    CommandActions& Actions() { return *m_actions; }
    QToolButton* DialButton() const { return m_dialButton; }
    // The search field at the right end of the toolbar.
    CFindBox* FindBox() const { return m_findBox; }
    // The message pane shows text while a search filters the list ("Ready" when empty).
    void ShowSearchStatus(const QString& text);
    // In the tray exactly while the icon is in the notification area.
    bool IsInTray() const;
    CSystemTray& TrayIcon() const { return *m_trayIcon; }

    // Command 32771: hide the window and show the tray icon. Without a notification
    // area the window is minimised and goes to the tray when one appears.
    void OnPlaceInTray();
    // Command 32777: hide the tray icon and show the window.
    void OnDisplayPelmora();

    // Shows text in the message pane until the next message replaces it.
    void ShowStatus(const QString& text);

    // The Action menu's commands as a context menu at globalPos (the list's row menu).
    void ShowActionMenu(QPoint globalPos);

    // Shows the lock-key states in the CAP, NUM and SCRL panes.
    void UpdateIndicators();

    // The tray icon's callback message (0x464).
    static constexpr int WM_TRAYNOTIFY = 0x0464;

signals:
    // The window is about to close for good, before the last save: what must
    // still change the contacts does so now.
    void closing();
    // The window closed for good (the program ends).
    void closed();
    // Address-book files were dropped onto the window, to be imported one by one.
    void filesDropped(const QStringList& paths);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateTrayIcon();
    void BindCommands();
    void StopWaitingForTray();
    // The size and place of the last run, kept on the screen (or a first size that fits it).
    void RestorePlacement();
    void SavePlacement() const;
    QAction* ActionFor(int id, const QString& text = {});

    Document& m_document;
    CommandTarget* m_app;
    CommandRouter m_router;
    CommandActions* m_actions = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_dialButton = nullptr;
    CFindBox* m_findBox = nullptr;
    QLabel* m_readyLabel = nullptr;
    QLabel* m_indicators[3] = {};
    std::unique_ptr<CSystemTray> m_trayIcon;
    // Place in Tray found no notification area: the window waits minimised for one.
    bool m_bTrayPending = false;
};
