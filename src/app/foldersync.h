#pragma once
// FolderSync: keeps a document's contacts and a folder of vCard files (one card
// per contact, "<UID>.vcf", as a sync tool such as vdirsyncer keeps them) in step,
// both ways, while the program runs.
//
// A pass compares the contacts, the folder and the state both sides last agreed
// on (SyncPass). What changed in the folder comes into the contacts as one
// undoable step; what changed in the contacts is written to the folder; a contact
// changed on both sides keeps this side's version and gains the folder's as a
// conflict copy. Passes run about a second after every change of the undo stack
// (a step, an undo, a redo), soon after the folder's files change, and at start.
// A pass writes in slices of time, between which the event loop goes on, so even
// a first mirror of many contacts never freezes the window. No timed pass runs
// while a modal dialog or a menu is open: the property sheet holds a contact's
// position, which a pass that removed contacts would move under it.
//
// A folder that is gone, read-only, or kept by another data file pauses the sync:
// the user is told once, nothing in the collection changes, and the sync resumes
// (and says so) once the folder can be used again.
//
// The public interface is stable; tests and tools drive it without a window:
//   FolderSync(document, folder[, timing])  a first pass is due at once (it runs
//                   when the event loop does, or at ReconcileNow)
//   ReconcileNow()  runs a whole pass now, all its slices, whatever is open: it
//                   claims the folder (marker .pelmora-data-file), reads what changed
//                   there, takes it in as one step, and writes and removes cards
//   FinishPending(budget)  runs the pass that is due or under way now, within
//                   budget, as the program closes (see below)
//   IsPending()     whether a pass is due or under way
//   IsPaused()      whether the sync waits for its folder
// The document's data file must exist (the folder's marker names it). Before the
// first pass the document need not be syncing: the pass turns its bookkeeping on.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

class CPelmoraDoc;
class FolderWatcher;
class SyncPass;
struct SyncPassMemory;

class FolderSync final : public QObject {
    Q_OBJECT
public:
    struct Timing {
        // From a change of the undo stack to the pass that writes it out.
        std::chrono::milliseconds afterChange{1000};
        // How long one slice of a pass may write before the event loop goes on.
        std::chrono::milliseconds slice{150};
        // While paused, or while a dialog or menu puts a pass off: how often to look again.
        std::chrono::milliseconds lookAgain{2000};
        // Whether the folder is watched (off: passes only at changes of the
        // contacts and when asked).
        bool watch = true;
    };

    FolderSync(CPelmoraDoc& document, const QString& folder);
    FolderSync(CPelmoraDoc& document, const QString& folder, const Timing& timing);
    ~FolderSync() override;
    Q_DISABLE_COPY_MOVE(FolderSync)

    const QString& Folder() const { return m_folder; }

    // Runs a whole pass now (every slice of it, whatever dialog is open) and
    // returns once the folder and the contacts agree, or the sync paused.
    void ReconcileNow();
    // Runs what is due now (a pass due or under way, and the one a change during
    // it calls for) for at most budget, so that a change made a moment before the
    // program closes is in the folder before the last save. Nothing while the sync
    // is paused or its gate is closed. What does not fit in budget is left where
    // it is: every card written so far is agreed, and the next pass (the next
    // start) writes the rest. True when nothing is left to do; false when the
    // budget ran out or nothing could run.
    bool FinishPending(std::chrono::milliseconds budget);
    // Whether a pass is due or under way (more slices to write).
    bool IsPending() const;
    // Whether the sync waits for its folder (gone, read-only, or another's).
    bool IsPaused() const { return m_pause != Pause::None; }

    // Where the texts for the status bar go ("Synced: 2 added, 1 changed").
    using StatusReporter = std::function<void(const QString& text)>;
    void SetStatusReporter(StatusReporter reporter) { m_status = std::move(reporter); }
    // Asked before every timed slice: false puts it off. By default a modal
    // dialog or an open menu puts it off (NoDialogOrMenuOpen).
    using Gate = std::function<bool()>;
    void SetGate(Gate gate) { m_gate = std::move(gate); }
    static bool NoDialogOrMenuOpen();

    // Why the sync pauses.
    enum class Pause { None, Gone, ReadOnly, Claimed, WriteFailed };

private:
    // The contacts or the folder changed: a pass delay from now.
    void OnChange(std::chrono::milliseconds delay);
    void Schedule(std::chrono::milliseconds delay);
    void OnTimer();
    // Runs slices until the pass is done, the deadline passes or the sync pauses;
    // true when the pass is done (or could not run).
    bool RunSlices(std::chrono::steady_clock::time_point deadline);
    // Whether the folder can be used now: claims it, and pauses (told once) when not.
    bool CheckFolder();
    void PauseFor(Pause reason, const QString& detail = {});
    void Resume();
    void Report(const QString& text) const;
    bool GateOpen() const;

    CPelmoraDoc& m_document;
    QString m_folder;
    Timing m_timing;
    std::unique_ptr<SyncPassMemory> m_memory;
    std::unique_ptr<SyncPass> m_pass;
    std::unique_ptr<FolderWatcher> m_watcher;
    QTimer m_timer;
    Pause m_pause = Pause::None;
    // The document changed while a pass was under way: a new one must follow.
    bool m_changedDuringPass = false;
    // Set while a pass applies its own step, whose change of the undo stack needs no pass.
    bool m_applying = false;
    StatusReporter m_status;
    Gate m_gate;
};
