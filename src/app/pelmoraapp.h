#pragma once
// CPelmoraApp: start-up of the program and the application-level commands.

#include "app/commandline.h"
#include "platform/commandrouting.h"

#include <QIcon>
#include <QStringList>
#include <chrono>
#include <memory>

class AutoSave;
class AutostartCommand;
class CMainFrame;
class CPelmoraDoc;
class CPelmoraView;
class FolderSync;
class SessionEnd;
class SingleInstance;
class SyncFolderCommand;

class CPelmoraApp final : public CommandTarget {
public:
    CPelmoraApp();
    ~CPelmoraApp() override;
    CPelmoraApp(const CPelmoraApp&) = delete;
    CPelmoraApp& operator=(const CPelmoraApp&) = delete;

    // Starts the program as its command line asks (the data file in the working
    // directory unless told otherwise): true to run the event loop.
    bool InitWithOptions(const StartOptions& options);
    // The same from the program's arguments (the first is the program itself).
    bool InitInstance(const QStringList& arguments);
    // After InitInstance returned false: true when another instance already runs on
    // the same data file and was asked to show itself (not a failure).
    bool HandedOverToRunningInstance() const { return m_handedOver; }

    // Command 57664.
    void OnAppAbout();
    // Command 57601: loads another data file into the document.
    void OnFileOpen();
    // The session ends (logout, SIGTERM, SIGHUP): nobody can answer a question, so
    // the changes go to the data file or a recovery file, and the window closes.
    void OnSessionEnd();

    CPelmoraDoc* Document() const { return m_document.get(); }
    CMainFrame* Frame() const { return m_frame.get(); }
    CPelmoraView* GetView() const { return m_view; }
    // The mirror of the contacts in their sync folder; null while there is none.
    FolderSync* GetFolderSync() const { return m_folderSync.get(); }
    // The directory holding the data file (absolute).
    const QString& DataDirectory() const { return m_dataDirectory; }

    static constexpr const char* kDataFileName = "Pelmora.dat";
    // How long closing may wait for the sync folder's last pass.
    static constexpr std::chrono::milliseconds kFinalPassBudget{2000};

    QIcon m_hIcon;

private:
    void ConnectFindBox();
    // Keeps the contacts in step with folder from now on (empty: with none).
    void StartFolderSync(const QString& folder);
    // Before the data file is closed: the changes of the last moment go to the sync
    // folder (within kFinalPassBudget, the rest at the next start).
    void FinishFolderSync();

    QString m_dataDirectory;
    std::unique_ptr<AutostartCommand> m_autostart;
    std::unique_ptr<CPelmoraDoc> m_document;
    std::unique_ptr<AutoSave> m_autoSave;
    std::unique_ptr<SyncFolderCommand> m_syncFolderCommand;
    std::unique_ptr<FolderSync> m_folderSync;
    CPelmoraView* m_view = nullptr; // owned by the frame
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<SessionEnd> m_sessionEnd;
    bool m_handedOver = false;
    std::unique_ptr<CMainFrame> m_frame;
};
