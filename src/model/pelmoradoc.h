#pragma once
// CPelmoraDoc: the contact collection, its data file and the commands that add to it.

#include "model/contactcommands.h"
#include "model/csvimporter.h"
#include "model/importsummary.h"
#include "model/person.h"
#include "model/syncidentity.h"
#include "model/syncplan.h"
#include "model/syncsidefile.h"
#include "platform/document.h"

#include <QString>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QWidget;

// Every change to m_arrPersons goes through the undo stack (the Add/Remove/Replace
// members below), so that undo, the modified flag and the views stay in step.
class CPelmoraDoc final : public Document, private ContactStore {
public:
    // Shows the contact property sheet for person; true when it ended with OK. The
    // sheet lives in the view layer, so the application installs it here.
    using ContactEditor = std::function<bool(QWidget* parent, CPerson& person)>;

    // Asks which field each column of an import file of unknown layout fills,
    // with preset as the first choice; nothing to import nothing. The dialog lives
    // in the view layer, so the application installs it here.
    using ColumnMapper = std::function<std::optional<std::vector<int>>(
        QWidget* parent, const std::vector<CsvImporter::Column>& columns, const std::vector<int>& preset)>;
    // Shows a message in the status bar (installed by the application).
    using StatusReporter = std::function<void(const QString& text)>;

    // The hint of UpdateAllViews after a change that LastChange() describes.
    static constexpr long kHintContactsChanged = 2;

    CPelmoraDoc();

    static void SetContactEditor(ContactEditor editor);
    // Who a question or a step names: the display name, else the name composed from
    // its parts, else the e-mail address, so that it is never blank.
    static QString NameOf(const CPerson& person);
    static void SetColumnMapper(ColumnMapper mapper);
    void SetStatusReporter(StatusReporter reporter) { m_statusReporter = std::move(reporter); }

    // The changes, each one undoable step. An import of several files or another
    // format adds its contacts the same way: one step, and its summary shown.
    void ImportContacts(std::vector<CPerson> contacts, const ImportSummary& summary, const QString& fileName);
    void AddContact(CPerson contact);
    void RemoveContact(std::size_t position, int listRow = -1);
    // Replaces the contact at position; no step when nothing differs.
    void ReplaceContact(std::size_t position, CPerson contact);

    // Commands 57643 and 57644.
    void OnUndo();
    void OnRedo();
    QUndoStack& UndoStack() { return m_undo; }
    const ContactChange& LastChange() const { return m_lastChange; }

    // Command 57600: a new contact through the property sheet, appended on OK as
    // one step (the view selects a single new contact and shows it).
    void OnNewContact();
    // Command 32778: appends the contacts of an address-book file (CSV or vCard).
    void ImportCsv();
    // Imports path directly as comma-separated values.
    void ImportCsvFile(const QString& path);
    // Imports path as a vCard or a CSV file, told apart by its first bytes.
    void ImportFile(const QString& path);
    // The cards of a vCard file (2.1, 3.0, 4.0), added as one step with its summary.
    void ImportVCardFile(const QString& path);
    // The cards of text (the clipboard's), named source in the summary.
    void ImportVCardText(std::string_view text, const QString& source);

    // May the document close? Saves when modified; when that save fails, asks
    // whether to close without saving (the default answer keeps it open).
    bool SaveModified() override;
    // A new file starts with no steps to undo.
    bool OnOpenDocument(const QString& path, QString* error = nullptr) override;
    // A successful save makes the current step the saved state.
    bool OnSaveDocument(const QString& path, QString* error = nullptr) override;

    // Whether the last load found a damaged file, or could not read all of it (out
    // of memory): the original is kept beside the file as <name>.damaged before
    // the next save writes over it, and that save stops when the copy fails.
    bool LoadedDamaged() const { return m_damagedBytes.has_value() || m_loadedIncompletely; }

    std::vector<CPerson> m_arrPersons;

    static const char* const kCorruptedMessage;

    // ---- the sync folder's bookkeeping ----
    // Once sync has been on, every contact has a SyncIdentity (by position, beside
    // m_arrPersons), the undo steps carry them with their contacts, and every
    // successful save writes the side file "<data file>.sync" beside the data
    // file. Turning sync off keeps them, with the agreed state and its folder, so
    // that turning it on again with that folder goes on where it left off: a
    // contact edited meanwhile differs from its agreed fields. An open takes them
    // from a side file that matches the data file, whether sync is on or not. A
    // data file whose sync was never on has none, and nothing is written.
    static QString SideFilePath(const QString& dataPath);
    // Turns sync on. True when the identities are known (kept from before it was
    // turned off, or read from the side file at open): the agreed folder state is
    // then theirs too. False when there were none: every contact has a new
    // identity and nothing is agreed; give them with SetSyncIdentities once the
    // folder is read (MatchIdentities).
    bool BeginSync();
    // Turns sync off; the identities and the agreed state stay (see above).
    void EndSync();
    bool IsSyncing() const { return m_syncOn; }
    // Whether the contacts have identities (sync is on, or was and is off now).
    bool KeepsSyncIdentities() const { return m_identities.IsOn(); }
    const std::vector<SyncIdentity>& SyncIdentities() const { return m_identities.All(); }
    const FolderHashes& SyncAgreed() const { return m_syncAgreed; }
    // The folder whose state SyncAgreed is (a canonical path); empty when not known.
    const QString& SyncAgreedFolder() const { return m_syncAgreedFolder; }
    // Bookkeeping, no undo step: the document counts as modified, so that the
    // next save writes the side file. identities holds one per contact.
    void SetSyncIdentities(std::vector<SyncIdentity> identities);
    void SetSyncAgreed(FolderHashes agreed);
    void SetSyncAgreedFolder(const QString& folder);
    // Applies a plan's contacts (one undoable step named SyncStepText, when it
    // changes any; its contacts are moved out of plan) and bookkeeping; returns
    // the step's name, empty when there was none. The files are the caller's.
    QString ApplySyncPlan(SyncPlan& plan);
    // "Synced: 2 added, 1 changed, 1 removed" (the counts that are not zero).
    static QString SyncStepText(std::size_t added, std::size_t changed, std::size_t removed);
    // After a plan's write or removal is on disk (see syncplan.h).
    void AgreeWritten(const SyncPlan::Write& write, std::string_view bytes);
    void AgreeRemoved(std::string_view fileName);
    // The position of the contact whose identity has uid, if any.
    std::optional<std::size_t> FindSyncContact(std::string_view uid) const;

protected:
    void LoadContent(std::string_view bytes) override;
    void StoreContent(std::string& bytes) const override;
    void DeleteContents() override;
    bool OnBeforeOverwrite(const QString& path, QString* error) override;

private:
    std::vector<CPerson>& Contacts() override { return m_arrPersons; }
    SyncIdentityList& Identities() override { return m_identities; }
    void ContactsChanged(const ContactChange& change) override;
    void ReportStatus(const QString& text) const;
    // Sync bookkeeping changed outside any step: modified until the next save.
    void MarkSyncChanged();
    // Takes the identities and agreed state of the side file, when it matches the data file's bytes.
    void ReadSideFile(std::string_view dataBytes);
    void DropSyncIdentities();
    bool WriteSideFile(const QString& dataPath, QString* error) const;

    QUndoStack m_undo;
    ContactChange m_lastChange;
    StatusReporter m_statusReporter;

    // The bytes of a damaged file, kept in memory as they were read.
    std::optional<std::string> m_damagedBytes;
    // The load stopped for want of memory: the file itself is copied instead.
    bool m_loadedIncompletely = false;
    // The file those bytes came from: only a save over it needs the copy first.
    QString m_damagedPath;

    bool m_syncOn = false;
    SyncIdentityList m_identities;
    FolderHashes m_syncAgreed;
    QString m_syncAgreedFolder;
    // Bookkeeping changed since the last save (the undo stack does not know).
    bool m_syncChanged = false;
    // The hash of the bytes StoreContent last made (while keeping identities), for the side file.
    mutable std::string m_storedHash;
    // Positions by UID, built when first asked after a change (FindSyncContact).
    mutable std::unordered_map<std::string, std::size_t> m_positionsByUid;
};
