#pragma once
// PlanSync: one reconciliation of the contacts with the sync folder, as a pure
// function from what both sides hold now and what they held when they last
// agreed to what must change on each side. Standard C++ only.
//
// For each contact (by its identity) and each card file:
// - changed on one side only: the change goes to the other side;
// - changed on both sides to the same fields: agreed, nothing to do;
// - changed on both sides differently: the contact stays and is written over the
//   file, the folder's version becomes a new contact whose notes begin with
//   "Conflict copy from sync, <stamp>" (written as a card of its own);
// - deleted on one side and unchanged on the other: deleted on both;
// - deleted on one side and changed on the other: the change wins and comes back;
// - new on one side: added to the other;
// - a card that does not parse is left as it is and never written over; a known
//   card that stops parsing stands for its agreed version.

#include "model/syncidentity.h"
#include "model/syncsidefile.h"
#include "model/vcardmerge.h"

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

using FolderCards = std::map<std::string, vcardmerge::SyncCard, std::less<>>;

struct SyncInput {
    std::span<const CPerson> contacts;
    std::span<const SyncIdentity> identities; // one per contact
    const FolderHashes& agreed;  // file name -> hash of its bytes when both sides last agreed
    const FolderHashes& listing; // every card file of the folder now -> hash of its bytes
    // The cards of FilesToRead(agreed, listing), read with vcardmerge::ReadForSync;
    // a file missing here counts as a card that does not parse.
    const FolderCards& cards;
    // The time of the pass for the conflict copies' notes, "yyyy-MM-dd HH:mm".
    std::string conflictStamp;
    // Makes the identities of new contacts and new file names (tests give a counter).
    std::function<SyncIdentity()> newIdentity = NewSyncIdentity;
};

// The files whose cards PlanSync needs: those new or changed since the agreement.
std::vector<std::string> FilesToRead(const FolderHashes& agreed, const FolderHashes& listing);

// The text a conflict copy's notes begin with.
std::string ConflictNote(std::string_view stamp);

struct SyncPlan {
    // ---- the contacts: one undoable step ----
    // Deleted in the folder: positions before the step, ascending.
    std::vector<std::size_t> removedContacts;
    // Changed in the folder: positions before the step, ascending.
    struct Update {
        std::size_t position;
        CPerson person;
    };
    std::vector<Update> updatedContacts;
    // New in the folder, and the conflict copies: appended after the others.
    struct Addition {
        CPerson person;
        SyncIdentity identity;
    };
    std::vector<Addition> addedContacts;

    // ---- bookkeeping without a step ----
    // The identity of every contact from now on, by position before the step (one
    // per contact of the input; those of removed contacts do not matter).
    std::vector<SyncIdentity> identities;
    // The agreed state once the step is applied. A file still to be written or
    // removed keeps its old entry until that is done (AgreeWritten, AgreeRemoved),
    // so that a write or removal that fails is tried again by the next plan.
    FolderHashes agreed;

    // ---- the folder ----
    // A card to write: person merged onto the bytes of baseFile (empty: a fresh
    // card) and written as fileName. uid finds the contact again afterwards (its
    // position may have moved by then).
    struct Write {
        std::string uid;
        std::string fileName;
        std::string baseFile;
        CPerson person;
    };
    std::vector<Write> writes;
    // Files of contacts deleted here.
    std::vector<std::string> removals;

    // ---- for the status bar ----
    // Contacts changed on both sides (positions before the step) and their files.
    struct Conflict {
        std::size_t position;
        std::string fileName;
    };
    std::vector<Conflict> conflicts;
    std::vector<std::string> unparsable; // file names, in name order

    // Whether applying the plan changes any contact (else no step is needed).
    bool ChangesContacts() const
    {
        return !removedContacts.empty() || !updatedContacts.empty() || !addedContacts.empty();
    }
};

SyncPlan PlanSync(const SyncInput& input);

// After writing write as bytes: the file's agreed entry. Its hash, or empty when
// the card does not read back as the contact (a further value of a kind the
// contact left empty moved into the field): the next plan then takes it in as
// changed in the folder.
void AgreeWritten(FolderHashes& agreed, const SyncPlan::Write& write, std::string_view bytes);
// The identity of a contact once write is on disk.
void AgreeWritten(SyncIdentity& identity, const SyncPlan::Write& write);
// After removing a file.
void AgreeRemoved(FolderHashes& agreed, std::string_view fileName);
