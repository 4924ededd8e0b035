#include "app/foldersync.h"

#include "app/syncfoldercommand.h"
#include "app/syncpass.h"
#include "model/pelmoradoc.h"
#include "platform/folderclaim.h"
#include "platform/folderwatcher.h"
#include "platform/messagebox.h"
#include "platform/vdirfolder.h"

#include <QApplication>
#include <QDir>

namespace {

// A dialog or menu that puts a pass off is looked at again this soon.
constexpr std::chrono::milliseconds kGateRetry{300};

// Why the folder cannot be used now, as far as it shows without a write (None: it can).
FolderSync::Pause UnusableFolder(const QString& path)
{
    const VdirFolder folder(path);
    if (!folder.Exists())
        return FolderSync::Pause::Gone;
    if (!folder.IsWritable())
        return FolderSync::Pause::ReadOnly;
    return FolderSync::Pause::None;
}

} // namespace

FolderSync::FolderSync(CPelmoraDoc& document, const QString& folder) : FolderSync(document, folder, Timing{}) {}

FolderSync::FolderSync(CPelmoraDoc& document, const QString& folder, const Timing& timing)
    : m_document(document),
      m_folder(QDir::cleanPath(folder)),
      m_timing(timing),
      m_memory(std::make_unique<SyncPassMemory>()),
      m_gate(NoDialogOrMenuOpen)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FolderSync::OnTimer);
    connect(&m_document.UndoStack(), &QUndoStack::indexChanged, this, [this] {
        if (!m_applying)
            OnChange(m_timing.afterChange);
    });
    if (m_timing.watch) {
        m_watcher = std::make_unique<FolderWatcher>(m_folder);
        // The watcher has waited for the burst to end already.
        connect(m_watcher.get(), &FolderWatcher::changed, this, [this] { OnChange(std::chrono::milliseconds(0)); });
    }
    Schedule(std::chrono::milliseconds(0));
}

FolderSync::~FolderSync() = default;

bool FolderSync::NoDialogOrMenuOpen() { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); }

bool FolderSync::IsPending() const
{
    if (IsPaused())
        return false;
    return m_pass || m_timer.isActive() || (m_watcher && m_watcher->IsPending());
}

void FolderSync::OnChange(std::chrono::milliseconds delay)
{
    // A pass under way may have read past the change already: another one follows it.
    if (m_pass)
        m_changedDuringPass = true;
    Schedule(m_pass ? std::chrono::milliseconds(0) : delay);
}

void FolderSync::Schedule(std::chrono::milliseconds delay)
{
    // A pass due sooner stays as soon; a pause is ended only by its folder coming back.
    if (IsPaused())
        return;
    if (m_timer.isActive() && std::chrono::milliseconds(m_timer.remainingTime()) <= delay)
        return;
    m_timer.start(delay);
}

bool FolderSync::GateOpen() const { return !m_gate || m_gate(); }

void FolderSync::OnTimer()
{
    if (!GateOpen()) {
        m_timer.start(IsPaused() ? m_timing.lookAgain : kGateRetry);
        return;
    }
    if (!CheckFolder())
        return;
    if (!RunSlices(std::chrono::steady_clock::now() + m_timing.slice))
        m_timer.start(0); // the rest in the next turn of the event loop
}

void FolderSync::ReconcileNow()
{
    m_timer.stop();
    if (!CheckFolder())
        return;
    RunSlices(std::chrono::steady_clock::time_point::max());
}

bool FolderSync::FinishPending(std::chrono::milliseconds budget)
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    if (!IsPending())
        return !IsPaused();
    if (!GateOpen())
        return false;
    // The watcher's news, if any, is read by this pass too: only a change during
    // the pass calls for another one.
    do {
        m_timer.stop();
        if (!CheckFolder())
            return false;
        if (!RunSlices(deadline)) {
            m_timer.start(0); // should the program go on after all, the rest follows
            return false;
        }
        if (IsPaused())
            return false;
    } while (m_timer.isActive() && std::chrono::steady_clock::now() < deadline);
    return !m_timer.isActive();
}

bool FolderSync::RunSlices(std::chrono::steady_clock::time_point deadline)
{
    if (!m_pass)
        m_pass = std::make_unique<SyncPass>(m_document, m_folder, *m_memory);
    m_applying = true;
    const SyncPass::Outcome outcome = m_pass->Run(deadline);
    m_applying = false;
    switch (outcome) {
    case SyncPass::Outcome::MoreToDo:
        return false;
    case SyncPass::Outcome::Done: {
        const QStringList reports = m_pass->Reports();
        m_pass.reset();
        if (m_pause == Pause::WriteFailed)
            Resume();
        if (!reports.isEmpty())
            Report(reports.join(QStringLiteral(" | ")));
        if (m_changedDuringPass) {
            m_changedDuringPass = false;
            Schedule(m_timing.afterChange);
        }
        return true;
    }
    case SyncPass::Outcome::FolderGone:
    case SyncPass::Outcome::WriteFailed: {
        const QString error = m_pass->Error();
        m_pass.reset();
        m_changedDuringPass = false;
        const Pause unusable = UnusableFolder(m_folder);
        PauseFor(unusable != Pause::None ? unusable : Pause::WriteFailed, error);
        return true;
    }
    }
    return true;
}

bool FolderSync::CheckFolder()
{
    if (const Pause unusable = UnusableFolder(m_folder); unusable != Pause::None) {
        PauseFor(unusable);
        return false;
    }
    const QString dataFile = m_document.GetPathName();
    if (!folderclaim::IsHeldBy(m_folder, dataFile)) {
        const folderclaim::Claim claim = folderclaim::Take(m_folder, dataFile);
        switch (claim.outcome) {
        case folderclaim::Claim::Outcome::Refused:
            PauseFor(Pause::Claimed, claim.holder);
            return false;
        case folderclaim::Claim::Outcome::Failed:
            PauseFor(Pause::WriteFailed, claim.error);
            return false;
        case folderclaim::Claim::Outcome::Made:
            // A folder made anew (or an empty mount point) shares nothing agreed:
            // what is missing from it was never deleted there.
            m_memory->newMirror = true;
            m_memory->files.clear();
            break;
        case folderclaim::Claim::Outcome::Held:
        case folderclaim::Claim::Outcome::Resumed:
            // The folder the sync left: its agreed state goes on, unless it was
            // agreed with another folder (SyncPass).
            break;
        }
    }
    // A folder that refused a write looks usable until a pass has written to it.
    if (m_pause != Pause::None && m_pause != Pause::WriteFailed)
        Resume();
    return true;
}

void FolderSync::Resume()
{
    m_pause = Pause::None;
    Report(tr("The sync folder %1 can be used again: syncing goes on.").arg(QDir::toNativeSeparators(m_folder)));
}

void FolderSync::PauseFor(Pause reason, const QString& detail)
{
    m_pass.reset();
    // The folder is looked at again from time to time; its watcher may never tell
    // (a read-only mount made writable again is no change of its files).
    m_timer.start(m_timing.lookAgain);
    if (m_pause == reason)
        return; // told once
    m_pause = reason;
    const QString folder = QDir::toNativeSeparators(m_folder);
    switch (reason) {
    case Pause::None:
        break;
    case Pause::Gone:
        Report(tr("The sync folder %1 is not there: syncing is paused until it is back.").arg(folder));
        break;
    case Pause::ReadOnly:
        Report(tr("The sync folder %1 is read-only: syncing is paused until it can be written again.").arg(folder));
        break;
    case Pause::WriteFailed:
        Report(tr("The sync folder %1 could not be written (%2): syncing is paused and tried again shortly.")
                   .arg(folder, detail));
        break;
    case Pause::Claimed:
        Report(tr("The sync folder %1 is kept by another contact file: syncing is paused.").arg(folder));
        msgbox::Show(SyncFolderCommand::RefusalText(m_folder, detail), msgbox::MB_ICONWARNING,
                     m_document.DialogParent());
        break;
    }
}

void FolderSync::Report(const QString& text) const
{
    if (m_status)
        m_status(text);
}
