/*
 * Keeps the contacts in m_arrPersons and carries them between the data file, the import files, the
 * undo stack and the sync folder. Adding, removing, editing, importing and applying a sync plan
 * end in a command pushed onto m_undo, and the stack's index signal then sets the modified flag.
 * Loading fills the contacts first and then takes their sync identities from the side file, which
 * counts only if its hash and count fit them. Saving goes the other way: StoreContent notes the
 * hash of the bytes, and OnSaveDocument then writes the side file with it. Identities belong to
 * contacts by position, so the two collections must stay equally long and in the same order.
 */
#include "model/pelmoradoc.h"

#include "model/csvparser.h"
#include "model/datafile.h"
#include "model/importmappings.h"
#include "model/synchash.h"
#include "model/textdecoder.h"
#include "model/vcardreader.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/progress.h"
#include "platform/textcodec.h"
#include "platform/safefile.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QFileInfo>
#include <algorithm>
#include <fstream>
#include <sstream>

const char* const CPelmoraDoc::kCorruptedMessage =
    "Data File is corrupted or of wrong version\nPlease replace or delete Pelmora.dat file";

namespace {

// One editor for the whole program, not one per document, created at first use. It is empty until
// SetContactEditor is called, so callers test it before calling it.
CPelmoraDoc::ContactEditor& Editor()
{
    static CPelmoraDoc::ContactEditor editor;
    return editor;
}

// Shared and possibly empty like Editor(). Without a mapper, the question about unknown columns is
// answered as if it had been cancelled.
CPelmoraDoc::ColumnMapper& Mapper()
{
    static CPelmoraDoc::ColumnMapper mapper;
    return mapper;
}

} // namespace

CPelmoraDoc::CPelmoraDoc()
{
    OnCommand(ID_FILE_NEW, [this] { OnNewContact(); });
    OnCommand(ID_FILE_IMPORT, [this] { ImportCsv(); });
    OnCommand(ID_FILE_SAVE, [this] {
        // A failed save that leaves the error empty was cancelled, as SaveModified also reads it,
        // so only a failure with a reason gets a message.
        QString error;
        if (!DoFileSave(&error) && !error.isEmpty())
            msgbox::Show(QCoreApplication::translate("CPelmoraDoc", "Unable to save %1:\n%2").arg(GetPathName(), error),
                         msgbox::MB_ICONWARNING);
    });
    OnCommand(ID_EDIT_UNDO, [this] { OnUndo(); });
    OnCommand(ID_EDIT_REDO, [this] { OnRedo(); });
    OnUpdateCommand(ID_EDIT_UNDO, [this](CmdUI& ui) { ui.Enable(m_undo.canUndo()); });
    OnUpdateCommand(ID_EDIT_REDO, [this](CmdUI& ui) { ui.Enable(m_undo.canRedo()); });
    // The modified flag follows the steps: back at the saved one, nothing is
    // modified, unless the sync's bookkeeping changed since the save.
    QObject::connect(&m_undo, &QUndoStack::indexChanged, &m_undo,
                     [this] { SetModifiedFlag(!m_undo.isClean() || m_syncChanged); });
}

// Falls back from the full name to the joined name parts and then to the e-mail address, each
// trimmed, so that a field of blanks counts as empty. With a blank Name, first name "Ann", no
// middle name and last name "Lee", the result is "Ann Lee". It is empty when all of these are.
QString CPelmoraDoc::NameOf(const CPerson& person)
{
    const QString name = textcodec::ToDisplay(person.Field(CPerson::Name)).trimmed();
    if (!name.isEmpty())
        return name;
    QStringList parts;
    for (int id : {CPerson::FirstName, CPerson::MiddleName, CPerson::LastName}) {
        const QString part = textcodec::ToDisplay(person.Field(id)).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    if (!parts.isEmpty())
        return parts.join(QLatin1Char(' '));
    return textcodec::ToDisplay(person.Field(CPerson::Email)).trimmed();
}

void CPelmoraDoc::SetContactEditor(ContactEditor editor) { Editor() = std::move(editor); }
void CPelmoraDoc::SetColumnMapper(ColumnMapper mapper) { Mapper() = std::move(mapper); }

void CPelmoraDoc::LoadContent(std::string_view bytes)
{
    // Should the file prove damaged, only a save over this very file needs a copy first.
    m_damagedPath = GetPathName();
    // Whatever goes wrong while reading is reported and the collection stays as far
    // as it got: the program goes on with what was read.
    try {
        // ReadPersons has already put what it could read into m_arrPersons when it returns
        // Corrupted. The original bytes are copied here because the next save writes only the
        // contacts that were recovered.
        if (datafile::ReadPersons(bytes, m_arrPersons) == datafile::LoadStatus::Corrupted) {
            m_damagedBytes = std::string(bytes);
            msgbox::Show(QString::fromUtf8(kCorruptedMessage));
        }
    } catch (const std::exception& exception) {
        // Here the contacts may end early although the file itself may be whole. No bytes are
        // kept, as memory may be what ran out, so OnBeforeOverwrite copies the file on disk
        // instead.
        m_loadedIncompletely = true;
        msgbox::ShowException(exception);
    }
    // Without memory left even for the side file, the identities are found again
    // from the folder (as when it is missing).
    try {
        // Must follow the reading of the contacts: the side file is matched against their number
        // as well as against the hash of these bytes.
        ReadSideFile(bytes);
    } catch (const std::exception&) {
        DropSyncIdentities();
    }
}

// The hash is taken from the very bytes handed out for writing, and WriteSideFile stores it later.
// Hashing anything else would make the side file fail its match at the next open.
void CPelmoraDoc::StoreContent(std::string& bytes) const
{
    bytes = datafile::WritePersons(m_arrPersons);
    if (KeepsSyncIdentities())
        m_storedHash = synchash::BytesHash(bytes);
}

// Leaves the undo stack alone. OnOpenDocument clears it once the new contacts are in place.
void CPelmoraDoc::DeleteContents()
{
    m_arrPersons.clear();
    m_damagedBytes.reset();
    m_loadedIncompletely = false;
    // The identities belonged to the contacts that are gone; the new ones have
    // those of their side file, or new ones once sync is on (OnOpenDocument).
    DropSyncIdentities();
}

// Identities, agreed hashes and agreed folder describe one state of one folder, so they go
// together. m_syncChanged is cleared with them, since there is no bookkeeping left to save, but
// the document's modified flag is not touched.
void CPelmoraDoc::DropSyncIdentities()
{
    m_positionsByUid.clear();
    m_identities.TurnOff();
    m_syncAgreed.clear();
    m_syncAgreedFolder.clear();
    m_syncChanged = false;
}

// True lets the save go on, and false stops it with the reason in error. Only a save over the file
// that was loaded damaged needs the copy; a save to another path leaves that file as it is.
bool CPelmoraDoc::OnBeforeOverwrite(const QString& path, QString* error)
{
    // A damaged file is never overwritten before its original bytes are kept (once
    // it is gone, there is nothing left to overwrite).
    const QString damaged = QFileInfo(m_damagedPath).canonicalFilePath();
    // Canonical paths resolve symbolic links and relative parts, so the same file reached by
    // another path is still recognised. They are empty for a file that does not exist, which is
    // how a vanished original is noticed.
    if (!LoadedDamaged() || damaged.isEmpty() || QFileInfo(path).canonicalFilePath() != damaged)
        return true;
    const QString copy = safefile::FreeName(path + QStringLiteral(".damaged"));
    QString why;
    // The bytes kept at loading are preferred, because they are what was found damaged. After an
    // incomplete load there are none, and the file is copied as it now stands on disk.
    const bool kept = m_damagedBytes ? safefile::Write(copy, *m_damagedBytes, &why) : safefile::Copy(path, copy, &why);
    if (!kept) {
        if (error)
            *error = QCoreApplication::translate("CPelmoraDoc",
                                                 "The damaged file could not be kept as %1, so it was not replaced:\n%2")
                         .arg(copy, why);
        return false;
    }
    // Once the original is kept, this file may be overwritten freely. Without the reset, later
    // saves would make yet another copy.
    m_damagedBytes.reset();
    m_loadedIncompletely = false;
    return true;
}

void CPelmoraDoc::OnNewContact()
{
    CPerson person;
    if (!Editor() || !Editor()(DialogParent(), person))
        return;
    AddContact(std::move(person));
}

// The user may pick either kind of file, or any other through the last filter. ImportFile then
// decides by content, so a vCard file with a .csv ending is still read as vCards.
void CPelmoraDoc::ImportCsv()
{
    const auto path = filedialog::GetOpenFileName(
        DialogParent(),
        QStringLiteral("Address books (*.csv *.vcf)|*.csv;*.vcf|vCard (*.vcf)|*.vcf|"
                       "Comma Separated Values (*.csv)|*.csv|All files (*)|*||"),
        QStringLiteral("csv"));
    if (path)
        ImportFile(*path);
}

// Opening, asking for columns and reporting progress are handed to CsvImporter::Run as callbacks,
// which refer to the locals here. Nothing reaches the document until Run has returned, so a
// cancelled import leaves no trace in it.
void CPelmoraDoc::ImportCsvFile(const QString& path)
{
    const QFileInfo info(path);
    const std::string nativePath = QFile::encodeName(path).toStdString();
    std::istream* raw = nullptr; // the file as last opened, for the progress
    const auto open = [&]() -> std::unique_ptr<std::istream> {
        auto file = std::make_unique<std::ifstream>(nativePath, std::ios::in | std::ios::binary);
        // On some systems a directory opens like a file and fails only when it is read, so it is
        // turned away explicitly.
        if (!file->is_open() || info.isDir())
            return nullptr;
        // The address is noted before the stream is moved into the decoder. raw owns nothing and
        // follows the latest open.
        raw = file.get();
        return DecodedImportStream(std::move(file));
    };
    // A trial open, whose stream is closed again at once, gives the user a plain message before
    // any import starts. Run receives the function itself and not this stream.
    if (!open()) {
        msgbox::Show(QCoreApplication::translate("CPelmoraDoc", "Import file could not be opened"));
        return;
    }

    // Returns one field per column in the order of the file, or nothing when the user cancels or
    // no mapper is set.
    const auto ask = [this](const std::vector<CsvImporter::Column>& columns) -> std::optional<std::vector<int>> {
        if (!Mapper())
            return std::nullopt;
        std::vector<std::string> names;
        std::vector<int> preset;
        for (const CsvImporter::Column& column : columns) {
            names.push_back(column.name);
            preset.push_back(column.guess);
        }
        // A remembered mapping replaces the guesses as a whole, not column by column. The key is
        // the list of names, so a header with one column renamed starts from the guesses again.
        if (auto remembered = importmappings::Recall(names))
            preset = std::move(*remembered);
        auto chosen = Mapper()(DialogParent(), columns, preset);
        if (chosen)
            importmappings::Remember(names, *chosen);
        return chosen;
    };

    const QString fileName = info.fileName();
    std::unique_ptr<Progress> progress;
    // The progress window is made at the first report, so a file that ends before one shows no
    // window. The count of records is ignored, because the bar runs over the bytes of the file,
    // whose total is known in advance.
    const auto report = [&](std::size_t) {
        if (!progress)
            progress = std::make_unique<Progress>(DialogParent(), QCoreApplication::translate("CPelmoraDoc", "Importing %1...").arg(fileName),
                                                  info.size());
        // Measuring is skipped between updates, but a cancel already made is still passed on.
        if (!progress->Due())
            return !progress->Cancelled();
        // The file buffer's own position: tellg() gives -1 once the last read
        // reached the end, which would send the bar back to the start.
        std::streamoff at = -1;
        // Moving by zero from the current position only asks where the buffer stands. The raw file
        // is asked and not the decoded stream, because info.size() counts undecoded bytes: UTF-16
        // text changes its length when decoded.
        if (raw && raw->rdbuf())
            at = static_cast<std::streamoff>(raw->rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
        return progress->Update(at < 0 ? info.size() : at);
    };

    CsvImporter::Result result = CsvImporter::Run(open, ask, report);
    // Closes the progress window before any message box appears.
    progress.reset();
    if (result.readError)
        msgbox::Show(QCoreApplication::translate("CPelmoraDoc", "An error occurred while reading %1.").arg(path), msgbox::MB_ICONWARNING);
    if (result.outOfMemory)
        msgbox::Show(QCoreApplication::translate("CPelmoraDoc", "There is not enough memory to import all of %1.").arg(path), msgbox::MB_ICONWARNING);
    // A read error or a lack of memory does not prevent this: the contacts that came with the
    // outcome Imported are still added after the warning. Any other outcome adds nothing.
    if (result.outcome == CsvImporter::Outcome::Imported)
        ImportContacts(std::move(result.persons), result.summary, fileName);
}

// ---- vCard import, and imports told apart by their content -----------------------

namespace {

// The first bytes of a file as the importers read them (UTF-16 decoded).
std::string FileHead(const std::string& nativePath)
{
    // A file that cannot be opened gives an empty head and no message. Whichever importer is
    // chosen opens the file again and reports the failure.
    auto file = std::make_unique<std::ifstream>(nativePath, std::ios::in | std::ios::binary);
    if (!file->is_open())
        return {};
    const std::unique_ptr<std::istream> in = DecodedImportStream(std::move(file));
    std::string head(512, '\0');
    in->read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer fills only part of it: 40 decoded bytes give a head of 40,
    // not 512 padded with zeros.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in->gcount())));
    return head;
}

// What the reader passed over, for the summary: "PHOTO", "X-SOCIALPROFILE (3)".
ImportSummary SummaryOf(const VCardReader& reader, std::size_t imported)
{
    ImportSummary summary;
    summary.imported = imported;
    for (const auto& [name, count] : reader.Skipped())
        summary.notImported.push_back(count == 1 ? name : name + " (" + std::to_string(count) + ")");
    return summary;
}

} // namespace

// The head is read through a stream of its own, so the chosen importer starts again at the first
// byte.
void CPelmoraDoc::ImportFile(const QString& path)
{
    if (VCardReader::LooksLikeVCard(FileHead(QFile::encodeName(path).toStdString())))
        ImportVCardFile(path);
    else
        ImportCsvFile(path);
}

void CPelmoraDoc::ImportVCardFile(const QString& path)
{
    const QFileInfo info(path);
    auto file = std::make_unique<std::ifstream>(QFile::encodeName(path).toStdString(), std::ios::in | std::ios::binary);
    if (!file->is_open() || info.isDir()) {
        msgbox::Show(QCoreApplication::translate("CPelmoraDoc", "Import file could not be opened"));
        return;
    }
    const std::unique_ptr<std::istream> in = DecodedImportStream(std::move(file));
    VCardReader reader(*in, textcodec::CharsetToUtf8);
    std::vector<CPerson> persons;
    std::unique_ptr<Progress> progress;
    // The callback's answer decides whether reading goes on. The cards gather in a local vector,
    // so stopping halfway leaves the document untouched.
    reader.AppendCards(persons, [&](std::size_t bytesRead) {
        if (!progress)
            progress = std::make_unique<Progress>(DialogParent(), QCoreApplication::translate("CPelmoraDoc", "Importing %1...").arg(info.fileName()),
                                                  info.size());
        // Read bytes are UTF-8 after any UTF-16 decoding: never past the file's size.
        return progress->Update(std::min<qint64>(static_cast<qint64>(bytesRead), info.size()));
    });
    progress.reset();
    if (reader.Stopped())
        return; // cancelled: nothing is imported
    if (reader.ReadError())
        msgbox::Show(QCoreApplication::translate("CPelmoraDoc", "An error occurred while reading %1.").arg(path), msgbox::MB_ICONWARNING);
    // Taken before the contacts are moved into ImportContacts, as their number is needed here.
    const ImportSummary summary = SummaryOf(reader, persons.size());
    ImportContacts(std::move(persons), summary, info.fileName());
}

// For cards already in memory: there is no file to open and no progress to show. source takes the
// place of the file name in the status text.
void CPelmoraDoc::ImportVCardText(std::string_view text, const QString& source)
{
    std::istringstream in{std::string(text), std::ios::binary};
    VCardReader reader(in, textcodec::CharsetToUtf8);
    std::vector<CPerson> persons;
    reader.AppendCards(persons);
    const ImportSummary summary = SummaryOf(reader, persons.size());
    ImportContacts(std::move(persons), summary, source);
}

namespace {

// The status bar's account of an import, in the user's language.
QString SummaryText(const ImportSummary& summary, const QString& fileName)
{
    // Seven skipped names give the first five and "and 2 more"; exactly five are all named, with
    // nothing added.
    constexpr std::size_t kNamed = 5;
    QString text = QCoreApplication::translate("CPelmoraDoc", "Imported %1 contacts from %2").arg(summary.imported).arg(fileName);
    if (summary.notImported.empty())
        return text;
    QStringList named;
    for (std::size_t i = 0; i < summary.notImported.size() && i < kNamed; ++i)
        named << QString::fromStdString(summary.notImported[i]);
    QString skipped = named.join(QStringLiteral(", "));
    if (summary.notImported.size() > kNamed)
        skipped = QCoreApplication::translate("CPelmoraDoc", "%1 and %2 more").arg(skipped).arg(summary.notImported.size() - kNamed);
    // Both texts go in with a single arg call, so a "%2" that happens to stand in the file name
    // stays text and is not replaced.
    return QCoreApplication::translate("CPelmoraDoc", "%1; not imported: %2").arg(text, skipped);
}

} // namespace

// Reports to the status bar even when nothing came in, so that the user still learns which columns
// or properties found no field.
void CPelmoraDoc::ImportContacts(std::vector<CPerson> contacts, const ImportSummary& summary, const QString& fileName)
{
    const QString text = SummaryText(summary, fileName);
    // Nothing to add is no step (and no change to save).
    if (!contacts.empty()) {
        // The text is made before the contacts are moved into the command, which would leave
        // nothing to count.
        const QString step = QCoreApplication::translate("CPelmoraDoc", "Import of %1 contacts").arg(contacts.size());
        // push() takes ownership of the command and runs its redo() at once, and that is what adds
        // the contacts. The position is the current size, so they go to the end, and one undo
        // takes back the whole import.
        m_undo.push(new InsertContactsCommand(*this, m_arrPersons.size(), std::move(contacts), step));
        // An import is a large change: it is kept on disk at once.
        SetModifiedFlag(true, Change::Bulk);
    }
    ReportStatus(text);
}

void CPelmoraDoc::AddContact(CPerson contact)
{
    std::vector<CPerson> one;
    one.push_back(std::move(contact));
    m_undo.push(new InsertContactsCommand(*this, m_arrPersons.size(), std::move(one), QCoreApplication::translate("CPelmoraDoc", "New Contact")));
}

void CPelmoraDoc::RemoveContact(std::size_t position, int listRow)
{
    if (position >= m_arrPersons.size())
        return;
    // The name is read while the contact is still there; after the push, the position may belong
    // to another contact or to none.
    const QString step = QCoreApplication::translate("CPelmoraDoc", "Delete of %1").arg(NameOf(m_arrPersons[position]));
    m_undo.push(new RemoveContactCommand(*this, position, listRow, step));
}

void CPelmoraDoc::ReplaceContact(std::size_t position, CPerson contact)
{
    // An edit that changes nothing makes no step, so the redo steps survive and the document does
    // not become modified.
    if (position >= m_arrPersons.size() || m_arrPersons[position] == contact)
        return;
    // Named after the edited contact, so a rename shows the new name.
    const QString step = QCoreApplication::translate("CPelmoraDoc", "Edit of %1").arg(NameOf(contact));
    m_undo.push(new ReplaceContactCommand(*this, position, std::move(contact), step));
}

void CPelmoraDoc::OnUndo()
{
    if (!m_undo.canUndo())
        return;
    // Read before the step is undone, because afterwards undoText() names the step before it. With
    // steps A and B, undoing B would otherwise be reported as A.
    const QString text = m_undo.undoText();
    m_undo.undo();
    ReportStatus(QCoreApplication::translate("CPelmoraDoc", "Undid %1").arg(text));
}

void CPelmoraDoc::OnRedo()
{
    if (!m_undo.canRedo())
        return;
    // As in OnUndo, the text must be read first: after redo() it belongs to the following step.
    const QString text = m_undo.redoText();
    m_undo.redo();
    ReportStatus(QCoreApplication::translate("CPelmoraDoc", "Redid %1").arg(text));
}

// The cached positions are dropped and the change is stored before the views are told. The hint
// gives only the kind of event, and a view that looks up a contact during the update must not get
// an old position.
void CPelmoraDoc::ContactsChanged(const ContactChange& change)
{
    m_positionsByUid.clear();
    m_lastChange = change;
    UpdateAllViews(nullptr, kHintContactsChanged);
}

void CPelmoraDoc::ReportStatus(const QString& text) const
{
    if (m_statusReporter)
        m_statusReporter(text);
}

bool CPelmoraDoc::OnOpenDocument(const QString& path, QString* error)
{
    if (!Document::OnOpenDocument(path, error))
        return false;
    // Steps taken on another file's contacts cannot be undone in these.
    m_undo.clear();
    // Comes after clear(), whose index signal runs the handler from the constructor and sets the
    // flag as well.
    SetModifiedFlag(false);
    // The sync of these contacts, if any, begins with its first pass, which must
    // hear from BeginSync whether their identities are known.
    m_syncOn = false;
    return true;
}

bool CPelmoraDoc::OnSaveDocument(const QString& path, QString* error)
{
    if (!Document::OnSaveDocument(path, error))
        return false;
    m_undo.setClean();
    // The side file follows the data file. Should it fail, the contacts are saved
    // all the same: the side file, out of step, is not used at the next open (its
    // hash tells) and the identities are found again from the folder. The
    // document stays modified, so that the next automatic save tries again.
    if (KeepsSyncIdentities() && !WriteSideFile(path, nullptr)) {
        MarkSyncChanged();
        return true;
    }
    // Reached only when the side file was written or there are no identities to keep. Until then,
    // undoing back to the saved step still leaves the document modified.
    m_syncChanged = false;
    return true;
}

// ---- the sync folder's bookkeeping -------------------------------------------------

QString CPelmoraDoc::SideFilePath(const QString& dataPath) { return dataPath + QStringLiteral(".sync"); }

void CPelmoraDoc::ReadSideFile(std::string_view dataBytes)
{
    QFile file(SideFilePath(GetPathName()));
    if (!file.open(QIODevice::ReadOnly))
        return; // none (sync never on), or not readable: the identities are found again
    const QByteArray text = file.readAll();
    auto side = SyncSideFile::Parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // Identities are matched to contacts by position alone. If the data file was written without
    // its side file, its hash differs, and using the old list could give contacts the identities
    // of others. Returning here leaves sync identities off.
    if (!side || !side->Matches(synchash::BytesHash(dataBytes), m_arrPersons.size()))
        return;
    m_identities.TurnOn(std::move(side->identities));
    m_syncAgreed = std::move(side->agreed);
    m_syncAgreedFolder = QString::fromStdString(side->folder);
}

// Call it only after StoreContent has run for the same contacts: the hash is from that call, while
// the count and identities are the current ones. QSaveFile writes to a temporary file and replaces
// the old side file at commit(), so a failure before that leaves the old one as it was.
bool CPelmoraDoc::WriteSideFile(const QString& dataPath, QString* error) const
{
    SyncSideFile side;
    side.dataHash = m_storedHash;
    side.count = m_arrPersons.size();
    side.identities = m_identities.All();
    side.agreed = m_syncAgreed;
    side.folder = m_syncAgreedFolder.toStdString();
    const std::string text = side.Write();
    QSaveFile file(SideFilePath(dataPath));
    // The error text is fetched before cancelWriting(), which could change the state it describes.
    const auto fail = [&] {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    // Private from the first byte, whatever mode an older side file had.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail();
    // A write may take fewer bytes than offered. If 6 of 10 are taken, the next round offers the
    // other 4 from offset 6. Zero counts as a failure, since the loop would otherwise never end.
    for (qint64 at = 0; at < static_cast<qint64>(text.size());) {
        const qint64 written = file.write(text.data() + at, static_cast<qint64>(text.size()) - at);
        if (written <= 0)
            return fail();
        at += written;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// True means that the contacts still have the identities of an earlier sync. False means that each
// has just been given a new one, so the first pass cannot rely on them to recognise the folder's
// cards.
bool CPelmoraDoc::BeginSync()
{
    m_syncOn = true;
    if (KeepsSyncIdentities() && m_identities.size() == m_arrPersons.size())
        return true;
    m_positionsByUid.clear();
    std::vector<SyncIdentity> identities;
    identities.reserve(m_arrPersons.size());
    for (std::size_t i = 0; i < m_arrPersons.size(); ++i)
        identities.push_back(NewSyncIdentity());
    m_identities.TurnOn(std::move(identities));
    // What was agreed with a folder was recorded for the former identities and says nothing about
    // the new ones.
    m_syncAgreed.clear();
    m_syncAgreedFolder.clear();
    MarkSyncChanged();
    return false;
}

// Identities and agreed hashes stay, so a later BeginSync can carry on with them.
void CPelmoraDoc::EndSync() { m_syncOn = false; }

// Setting the modified flag alone would not last: the next undo or redo recomputes it from the
// stack and m_syncChanged.
void CPelmoraDoc::MarkSyncChanged()
{
    m_syncChanged = true;
    SetModifiedFlag(true);
}

// A list of another length cannot be matched to the contacts by position and is ignored. An equal
// list is ignored too, so that a pass without news does not cause a save.
void CPelmoraDoc::SetSyncIdentities(std::vector<SyncIdentity> identities)
{
    if (!IsSyncing() || identities.size() != m_arrPersons.size() || identities == m_identities.All())
        return;
    m_identities.Assign(std::move(identities));
    m_positionsByUid.clear();
    MarkSyncChanged();
}

void CPelmoraDoc::SetSyncAgreed(FolderHashes agreed)
{
    if (!IsSyncing() || agreed == m_syncAgreed)
        return;
    m_syncAgreed = std::move(agreed);
    MarkSyncChanged();
}

void CPelmoraDoc::SetSyncAgreedFolder(const QString& folder)
{
    if (!IsSyncing() || folder == m_syncAgreedFolder)
        return;
    m_syncAgreedFolder = folder;
    MarkSyncChanged();
}

// Counts of zero are left out: 2 added, 0 changed and 1 removed give "Synced: 2 added, 1 removed".
QString CPelmoraDoc::SyncStepText(std::size_t added, std::size_t changed, std::size_t removed)
{
    QStringList parts;
    if (added > 0)
        parts << QCoreApplication::translate("CPelmoraDoc", "%1 added").arg(added);
    if (changed > 0)
        parts << QCoreApplication::translate("CPelmoraDoc", "%1 changed").arg(changed);
    if (removed > 0)
        parts << QCoreApplication::translate("CPelmoraDoc", "%1 removed").arg(removed);
    return QCoreApplication::translate("CPelmoraDoc", "Synced: %1").arg(parts.join(QStringLiteral(", ")));
}

// Returns the step's text, or an empty one when no contact changes. The plan is used up, as its
// parts are moved out. One made for a different number of contacts is refused whole, because its
// positions would no longer fit.
QString CPelmoraDoc::ApplySyncPlan(SyncPlan& plan)
{
    if (!IsSyncing() || plan.identities.size() != m_arrPersons.size())
        return {};
    // The bookkeeping first, by the positions before the step, which then moves
    // the identities with their contacts. A plan that changes nothing leaves the
    // document unmodified.
    SetSyncIdentities(std::move(plan.identities));
    SetSyncAgreed(std::move(plan.agreed));
    if (!plan.ChangesContacts())
        return {};
    // The counts are taken before the parts of the plan are moved into the command.
    const QString text = SyncStepText(plan.addedContacts.size(), plan.updatedContacts.size(),
                                      plan.removedContacts.size());
    std::vector<SyncStepCommand::Update> updates;
    updates.reserve(plan.updatedContacts.size());
    for (SyncPlan::Update& update : plan.updatedContacts)
        updates.push_back({update.position, std::move(update.person)});
    std::vector<SyncStepCommand::Addition> additions;
    additions.reserve(plan.addedContacts.size());
    for (SyncPlan::Addition& addition : plan.addedContacts)
        additions.push_back({std::move(addition.person), std::move(addition.identity)});
    // Additions, updates and removals form a single step, so one undo takes back all that the pass
    // did to the contacts.
    m_undo.push(new SyncStepCommand(*this, std::move(plan.removedContacts), std::move(updates), std::move(additions),
                                    text));
    return text;
}

void CPelmoraDoc::AgreeWritten(const SyncPlan::Write& write, std::string_view bytes)
{
    if (!IsSyncing())
        return;
    // The shared function records into an empty map, so its only entry is the file name and hash
    // of this write. Comparing that with what is known avoids marking the document modified when
    // nothing is new.
    FolderHashes one;
    ::AgreeWritten(one, write, bytes);
    auto& [name, hash] = *one.begin();
    if (const auto known = m_syncAgreed.find(name); known == m_syncAgreed.end() || known->second != hash) {
        m_syncAgreed[name] = hash;
        MarkSyncChanged();
    }
    // The contact may no longer be there, and then only the file's hash is noted.
    if (const auto position = FindSyncContact(write.uid)) {
        // Changed on a copy first, so that the comparison shows whether there is anything to save.
        SyncIdentity identity = m_identities[*position];
        ::AgreeWritten(identity, write);
        if (identity != m_identities[*position]) {
            m_identities[*position] = std::move(identity);
            MarkSyncChanged();
        }
    }
}

void CPelmoraDoc::AgreeRemoved(std::string_view fileName)
{
    if (!IsSyncing() || !m_syncAgreed.contains(fileName))
        return;
    ::AgreeRemoved(m_syncAgreed, fileName);
    MarkSyncChanged();
}

std::optional<std::size_t> CPelmoraDoc::FindSyncContact(std::string_view uid) const
{
    // Built once for the many cards of a pass, dropped at every change of the contacts.
    if (m_positionsByUid.empty() && !m_identities.All().empty()) {
        const auto& all = m_identities.All();
        m_positionsByUid.reserve(all.size());
        // Runs backwards so that earlier positions overwrite later ones: for the UIDs a, b, a, the
        // entry for a is first 2 and then 0. The test comes before the decrement, which lets the
        // unsigned index reach 0 and stop there.
        for (std::size_t i = all.size(); i-- > 0;)
            m_positionsByUid[all[i].uid] = i; // the first of equal UIDs wins
    }
    const auto found = m_positionsByUid.find(std::string(uid));
    if (found == m_positionsByUid.end())
        return std::nullopt;
    return found->second;
}

// True means that the document may be closed: it had no changes, they were saved, or the user
// agreed to lose them.
bool CPelmoraDoc::SaveModified()
{
    if (!IsModified())
        return true;
    QString error;
    if (DoFileSave(&error))
        return true;
    const QString reason =
        error.isEmpty() ? QCoreApplication::translate("CPelmoraDoc", "The save was cancelled.") : error;
    // The second button, No, is the default, so pressing Enter without reading does not discard
    // the changes.
    const int answer = msgbox::Show(
        QCoreApplication::translate("CPelmoraDoc", "Your contacts could not be saved to %1:\n%2\n\n"
                                    "Close without saving? Your changes will be lost.")
            .arg(GetPathName(), reason),
        msgbox::MB_YESNO | msgbox::MB_ICONWARNING | msgbox::MB_DEFBUTTON2);
    return answer == msgbox::IDYES;
}
