#pragma once
// SyncPass: one reconciliation of a document's contacts with its sync folder, run
// in slices of time. It reads the folder (only the files whose state changed since
// the last pass), plans what must change on each side (PlanSync), applies what
// came from the folder as one undoable step, and then writes and removes cards.
// Between two slices the event loop goes on and the contacts may change; the plan
// stays sound because every write carries the contact as planned (a later edit is
// written by the next pass), and a file that changed in the folder since it was
// read is left for the next pass, never written over.

#include "model/syncplan.h"
#include "platform/vdirfolder.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CPelmoraDoc;

// What a sync remembers from one pass to the next.
struct SyncPassMemory {
    // Each file as last read or written, so that an unchanged one is not read again.
    struct Known {
        VdirFolder::Entry state;
        std::string hash;
    };
    std::unordered_map<std::string, Known> files;
    // Unparsable cards (name and hash) the user was told of: each is named once.
    std::set<std::pair<std::string, std::string>> toldUnparsable;
    // The folder is a new mirror (its marker was missing): the contacts are matched
    // to its cards afresh instead of trusting the agreed state of another folder.
    bool newMirror = false;
};

class SyncPass final {
public:
    using Clock = std::chrono::steady_clock;
    enum class Outcome {
        MoreToDo,     // the deadline came first: call Run again
        Done,
        FolderGone,   // the folder could not be read
        WriteFailed,  // a card could not be written or removed (Error() says why)
    };

    SyncPass(CPelmoraDoc& document, const QString& folder, SyncPassMemory& memory);

    // Works until the pass is done or the deadline has passed. The step that takes
    // in the folder's changes is applied within one call.
    Outcome Run(Clock::time_point deadline);

    // After Done: what the pass did that the user should hear of (the step's name,
    // conflicts, cards that do not parse); empty when nothing of note happened.
    const QStringList& Reports() const { return m_reports; }
    const QString& Error() const { return m_error; }
    // Whether the pass already applied its step (the undo stack changed through it).
    bool Applied() const { return m_phase > Phase::Plan; }

private:
    enum class Phase { Start, Scan, Plan, Write, Done };

    bool Start();
    void ScanOne(const std::string& name, const VdirFolder::Entry& entry);
    void Plan();
    void MatchAfresh();
    // Whether the file is as the scan saw it (nothing to lose by writing over it).
    bool Unchanged(const std::string& fileName) const;
    bool WriteOne(const SyncPlan::Write& write);
    bool RemoveOne(const std::string& fileName);
    void Remember(const std::string& fileName, std::string_view bytes);
    void Finish();
    static QString NamesOf(const QStringList& names);

    CPelmoraDoc& m_document;
    VdirFolder m_folder;
    SyncPassMemory& m_memory;
    Phase m_phase = Phase::Start;
    bool m_matchAll = false;
    // The folder's canonical path, which the agreed state is kept with.
    QString m_folderPath;

    // The scan.
    // The listing by name (UTF-8), in name order.
    std::vector<std::pair<std::string, VdirFolder::Entry>> m_entries;
    std::size_t m_next = 0;
    FolderHashes m_listing;
    FolderCards m_cards;
    std::unordered_map<std::string, VdirFolder::Entry> m_seen;

    // The plan, and what of it is done.
    SyncPlan m_plan;
    QString m_stepName;
    QStringList m_conflictNames;

    QStringList m_reports;
    QString m_error;
};
