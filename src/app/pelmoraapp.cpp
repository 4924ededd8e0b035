#include "app/pelmoraapp.h"

#include "app/aboutdlg.h"
#include "app/autostartcommand.h"
#include "app/datalocation.h"
#include "app/findbox.h"
#include "app/foldersync.h"
#include "app/mainframe.h"
#include "app/syncfoldercommand.h"
#include "model/pelmoradoc.h"
#include "platform/autosave.h"
#include "platform/filedialog.h"
#include "platform/headerctrl.h"
#include "platform/icons.h"
#include "platform/recoveryfile.h"
#include "platform/sessionend.h"
#include "platform/singleinstance.h"
#include "platform/messagebox.h"
#include "platform/recentfilelist.h"
#include "res/resource.h"
#include "res/strings.h"
#include "view/contactlistctrl.h"
#include "view/importcolumnsdlg.h"
#include "view/pelmoraview.h"
#include "view/personpropsheet.h"
#include "view/quickfindwnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <cstdio>

CPelmoraApp::CPelmoraApp()
{
    res::InitResources();
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_VIEW_START_AT_LOGIN, [this] { m_autostart->Toggle(m_frame.get()); });
    OnUpdateCommand(ID_VIEW_START_AT_LOGIN, [this](CmdUI& ui) { ui.SetCheck(m_autostart->IsOn()); });
    m_syncFolderCommand = std::make_unique<SyncFolderCommand>([this] { return m_document->GetPathName(); },
                                                              [this](const QString& folder) { StartFolderSync(folder); });
    OnCommand(ID_FILE_SYNC_FOLDER, [this] { m_syncFolderCommand->Choose(m_frame.get()); });
    // New contacts are entered in the same property sheet that edits them.
    CPelmoraDoc::SetContactEditor(&CPersonPropSheet::Edit);
    CPelmoraDoc::SetColumnMapper(&CImportColumnsDlg::Ask);
}

CPelmoraApp::~CPelmoraApp()
{
    // The frame owns the view widget (which stores the column layout as it goes);
    // the document outlives both.
    m_sessionEnd.reset();
    m_folderSync.reset();
    m_autoSave.reset();
    m_frame.reset();
}

bool CPelmoraApp::InitInstance(const QStringList& arguments)
{
    return InitWithOptions(ParseCommandLine(arguments));
}

bool CPelmoraApp::InitWithOptions(const StartOptions& options)
{
    msgbox::SetCaption(res::Text(IDS_APP_TITLE));

    m_hIcon = icons::Bundled(QStringLiteral("pelmora"));
    if (m_hIcon.isNull()) {
        msgbox::Show(QCoreApplication::translate("CPelmoraApp", "Unable to load pelmora icon."));
        return false;
    }

    QString dirError;
    m_dataDirectory = datalocation::DataDirectory(options, &dirError);
    if (m_dataDirectory.isEmpty()) {
        msgbox::Show(dirError, msgbox::MB_ICONERROR);
        return false;
    }
    const QString path = QDir(m_dataDirectory).absoluteFilePath(QString::fromLatin1(kDataFileName));
    if (!QFileInfo::exists(path)) {
        // The contact book is private: only its owner may read it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            msgbox::Show(QCoreApplication::translate("CPelmoraApp", "Unable to create %1.\n%2").arg(path, file.errorString()),
                         msgbox::MB_ICONERROR);
            return false;
        }
    }

    // One instance per data file: a second start shows the first one and ends,
    // so that two windows never write the same file over each other's changes.
    m_instance = std::make_unique<SingleInstance>();
    if (!m_instance->TryBecomePrimary(path)) {
        m_handedOver = true;
        return false;
    }

    m_autostart = std::make_unique<AutostartCommand>(options, m_dataDirectory);
    m_document = std::make_unique<CPelmoraDoc>();
    m_view = new CPelmoraView;
    auto* view = m_view;
    m_document->AddView(view);
    m_frame = std::make_unique<CMainFrame>(*m_document, view, view, this, options.startInTray);
    view->SetRowMenu([frame = m_frame.get()](QPoint globalPos) { frame->ShowActionMenu(globalPos); });
    const auto showStatus = [frame = m_frame.get()](const QString& text) { frame->ShowStatus(text); };
    m_document->SetStatusReporter(showStatus);
    // Address-book files dropped onto the window: one import, and one step, each;
    // the status bar then names every file's summary.
    QObject::connect(m_frame.get(), &CMainFrame::filesDropped, m_frame.get(), [this, showStatus](const QStringList& paths) {
        QStringList summaries;
        m_document->SetStatusReporter([&summaries](const QString& text) { summaries << text; });
        for (const QString& path : paths)
            m_document->ImportFile(path);
        m_document->SetStatusReporter(showStatus);
        if (!summaries.isEmpty())
            showStatus(summaries.join(QStringLiteral(" | ")));
    });
    // Undo and Redo are enabled as soon as a step is taken, not at the next key or click.
    QObject::connect(&m_document->UndoStack(), &QUndoStack::indexChanged, &m_frame->Actions(),
                     [actions = &m_frame->Actions()] {
                         actions->Update(ID_EDIT_UNDO);
                         actions->Update(ID_EDIT_REDO);
                     });

    QString error;
    if (!m_document->OnOpenDocument(path, &error)) {
        msgbox::Show(QCoreApplication::translate("CPelmoraApp", "Cannot open %1.\n%2").arg(path, error),
                     msgbox::MB_ICONERROR);
        m_frame.reset();
        return false;
    }
    recentfiles::Add(path);
    view->OnInitialUpdate();

    ConnectFindBox();
    // Every change is on disk moments later, so a kill or a crash loses little.
    m_autoSave = std::make_unique<AutoSave>(*m_document);
    m_autoSave->SetStatusReporter([this](const QString& text) { m_frame->statusBar()->showMessage(text); });
    StartFolderSync(m_syncFolderCommand->Folder());

    QObject::connect(m_instance.get(), &SingleInstance::showRequested, m_frame.get(),
                     [this] { m_frame->OnDisplayPelmora(); });
    m_sessionEnd = std::make_unique<SessionEnd>();
    QObject::connect(m_sessionEnd.get(), &SessionEnd::endRequested, m_frame.get(), [this] { OnSessionEnd(); });
    QObject::connect(m_frame.get(), &CMainFrame::closing, m_frame.get(), [this] { FinishFolderSync(); });

    m_frame->show();
    if (const QString recovered = recoveryfile::TakeUntoldRecovery(); !recovered.isEmpty()) {
        msgbox::Show(QCoreApplication::translate("CPelmoraApp",
                                                 "When your last session ended, your contacts could not be saved "
                                                 "to their file. They were written to:\n%1\n\n"
                                                 "Open that file with Ctrl+O to get them back.")
                         .arg(recovered),
                     msgbox::MB_ICONINFORMATION);
    }
    return true;
}

void CPelmoraApp::ConnectFindBox()
{
    // The toolbar's search field filters the view's list.
    CFindBox* box = m_frame->FindBox();
    // Tab goes from the list to its header first, then to the field.
    if (QWidget* header = m_view->List().GetHeaderCtrl())
        QWidget::setTabOrder(header, box);
    QObject::connect(box, &QLineEdit::textChanged, m_view, &CPelmoraView::SetSearchText);
    QObject::connect(box, &CFindBox::escapePressed, m_view, &CPelmoraView::FocusList);
    QObject::connect(box, &CFindBox::listRequested, m_view, &CPelmoraView::FocusFirstRow);
    QObject::connect(box, &CFindBox::focusEntered, m_view, &CPelmoraView::PrepareSearch);
    QObject::connect(m_view, &CPelmoraView::searchStatusChanged, m_frame.get(), &CMainFrame::ShowSearchStatus);
}

void CPelmoraApp::OnSessionEnd()
{
    // Nothing may wait now: the mirror stops where it is, and what it had still to
    // write goes to the folder at the next start (the side file saved below
    // agrees with what is in the folder).
    m_folderSync.reset();
    const QString appName = QString::fromUtf8(res::String(IDS_APP_TITLE).data());
    const recoveryfile::Outcome outcome =
        recoveryfile::SaveForSessionEnd(*m_document, appName, datalocation::UserDataDirectory());
    if (const QString line = recoveryfile::Describe(outcome, appName); !line.isEmpty()) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    // Closing must not wait for an answer now, whatever became of the changes.
    m_document->SetModifiedFlag(false);
    m_frame->close();
}

void CPelmoraApp::OnAppAbout()
{
    CAboutDlg dialog(m_frame.get());
    dialog.exec();
}

void CPelmoraApp::OnFileOpen()
{
    const auto path = filedialog::GetOpenFileName(m_frame.get());
    if (!path)
        return;
    FinishFolderSync();
    if (!m_document->SaveModified())
        return;
    // Each data file has a sync folder of its own (or none).
    m_folderSync.reset();
    QString error;
    const bool opened = m_document->OnOpenDocument(*path, &error);
    StartFolderSync(m_syncFolderCommand->Folder());
    if (!opened) {
        msgbox::Show(QCoreApplication::translate("CPelmoraApp", "Cannot open %1.\n%2").arg(*path, error),
                     msgbox::MB_ICONERROR);
        return;
    }
    recentfiles::Add(*path);
    m_view->OnInitialUpdate();
}

void CPelmoraApp::FinishFolderSync()
{
    if (m_folderSync)
        m_folderSync->FinishPending(kFinalPassBudget);
}

void CPelmoraApp::StartFolderSync(const QString& folder)
{
    m_folderSync.reset();
    if (folder.isEmpty()) {
        // The identities stay beside the contacts, so that the sync, turned on
        // again, goes on where it left off.
        m_document->EndSync();
        return;
    }
    m_folderSync = std::make_unique<FolderSync>(*m_document, folder);
    m_folderSync->SetStatusReporter([frame = m_frame.get()](const QString& text) { frame->ShowStatus(text); });
    // The Find Contact window holds the positions of the contacts it lists.
    m_folderSync->SetGate([] {
        return FolderSync::NoDialogOrMenuOpen() && !qobject_cast<CQuickFindWnd*>(QApplication::activeWindow());
    });
}
