#include "app/syncpass.h"

#include "model/pelmoradoc.h"
#include "model/synchash.h"
#include "model/syncmatch.h"
#include "model/vcardmerge.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <set>

namespace {

// Stands in the listing for a file that is there but cannot be read: it matches
// no agreed hash and has no card, so it counts as a card that does not parse
// (left as it is, never taken for deleted).
constexpr const char* kUnreadable = "unreadable";

// How many names a status text lists before "and N more".
constexpr qsizetype kNamed = 5;

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

SyncPass::SyncPass(CPelmoraDoc& document, const QString& folder, SyncPassMemory& memory)
    : m_document(document), m_folder(folder), m_memory(memory)
{
}

SyncPass::Outcome SyncPass::Run(Clock::time_point deadline)
{
    const auto due = [deadline] { return Clock::now() >= deadline; };
    for (;;) {
        switch (m_phase) {
        case Phase::Start:
            if (!Start())
                return Outcome::FolderGone;
            m_phase = Phase::Scan;
            break;
        case Phase::Scan:
            while (m_next < m_entries.size()) {
                const auto& [name, entry] = m_entries[m_next++];
                ScanOne(name, entry);
                if (due())
                    return Outcome::MoreToDo;
            }
            // What is no longer listed need not be remembered.
            std::erase_if(m_memory.files, [this](const auto& known) { return !m_seen.contains(known.first); });
            m_phase = Phase::Plan;
            // The plan and its step go in one piece: begun in a slice of their own.
            if (due())
                return Outcome::MoreToDo;
            break;
        case Phase::Plan:
            Plan();
            m_next = 0;
            m_phase = Phase::Write;
            if (due())
                return Outcome::MoreToDo;
            break;
        case Phase::Write:
            // The cards to write, then the files to remove.
            while (m_next < m_plan.writes.size() + m_plan.removals.size()) {
                const std::size_t writes = m_plan.writes.size();
                if (!(m_next < writes ? WriteOne(m_plan.writes[m_next]) : RemoveOne(m_plan.removals[m_next - writes])))
                    return Outcome::WriteFailed;
                ++m_next;
                if (due()) {
                    m_folder.Flush();
                    return Outcome::MoreToDo;
                }
            }
            m_folder.Flush();
            Finish();
            m_phase = Phase::Done;
            break;
        case Phase::Done:
            return Outcome::Done;
        }
    }
}

bool SyncPass::Start()
{
    auto entries = m_folder.List(&m_error);
    if (!entries)
        return false;
    // In name order the listing's map grows at its end, at no cost of searching.
    m_entries.reserve(entries->size());
    for (VdirFolder::Entry& entry : *entries)
        m_entries.emplace_back(entry.name.toStdString(), std::move(entry));
    std::sort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_seen.reserve(m_entries.size());
    // Without an agreement of its own (no side file, or one out of step with the
    // data file) or in a new folder, the contacts are matched to the cards by
    // their fields, so that neither side is taken for new and doubled.
    if (!m_document.IsSyncing())
        m_matchAll = !m_document.BeginSync();
    // The agreed state is that of one folder: in another one nothing is agreed
    // (sync turned on again with another folder, or the folder moved).
    const QString canonical = QFileInfo(m_folder.Path()).canonicalFilePath();
    m_folderPath = canonical.isEmpty() ? m_folder.Path() : canonical;
    const QString& agreedFolder = m_document.SyncAgreedFolder();
    if (m_memory.newMirror || (!agreedFolder.isEmpty() && agreedFolder != m_folderPath))
        m_matchAll = true;
    return true;
}

void SyncPass::ScanOne(const std::string& name, const VdirFolder::Entry& entry)
{
    if (!IsSafeFileName(name))
        return; // not a name a card of ours can have: not ours to read or change
    std::optional<std::string> bytes;
    std::string hash;
    const auto known = m_memory.files.find(name);
    if (known != m_memory.files.end() && known->second.state.SameFileState(entry)) {
        hash = known->second.hash;
    } else {
        bytes = m_folder.Read(entry.name);
        if (!bytes && !m_folder.Stat(entry.name))
            return; // removed since the listing
        hash = bytes ? synchash::BytesHash(*bytes) : std::string(kUnreadable);
        m_memory.files[name] = {entry, hash};
    }
    m_listing.emplace_hint(m_listing.end(), name, hash);
    m_seen[name] = entry;

    const FolderHashes& agreed = m_document.SyncAgreed();
    const auto agreedEntry = agreed.find(name);
    if (!m_matchAll && agreedEntry != agreed.end() && agreedEntry->second == hash)
        return; // as both sides last agreed: its card is not needed
    if (!bytes && hash != kUnreadable)
        bytes = m_folder.Read(entry.name);
    if (bytes)
        m_cards[name] = vcardmerge::ReadForSync(*bytes);
}

void SyncPass::MatchAfresh()
{
    std::vector<FolderCard> cards;
    std::set<std::string, std::less<>> takenUids;
    for (const auto& [name, card] : m_cards) {
        if (!card.parsed)
            continue;
        cards.push_back({name, card});
        takenUids.insert(card.uid);
    }
    const std::vector<CPerson>& contacts = m_document.m_arrPersons;
    std::vector<SyncIdentity> identities = MatchIdentities(contacts, cards);
    // A contact that has no card here keeps the UID it had (its card elsewhere,
    // on a server, has it), unless a card of this folder already uses it.
    const std::vector<SyncIdentity>& before = m_document.SyncIdentities();
    if (before.size() == identities.size()) {
        for (std::size_t i = 0; i < identities.size(); ++i) {
            const std::string& uid = before[i].uid;
            if (!identities[i].fileName.empty() || uid.empty() || takenUids.contains(uid)
                || m_listing.contains(uid + ".vcf"))
                continue;
            identities[i] = SyncIdentity{uid, {}, {}};
        }
    }
    m_document.SetSyncIdentities(std::move(identities));
    m_document.SetSyncAgreed({});
    m_memory.newMirror = false;
}

void SyncPass::Plan()
{
    if (m_matchAll)
        MatchAfresh();
    m_document.SetSyncAgreedFolder(m_folderPath);
    const std::vector<CPerson>& contacts = m_document.m_arrPersons;
    const SyncInput input{
        .contacts = contacts,
        .identities = m_document.SyncIdentities(),
        .agreed = m_document.SyncAgreed(),
        .listing = m_listing,
        .cards = m_cards,
        .conflictStamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString(),
    };
    m_plan = PlanSync(input);
    for (const SyncPlan::Conflict& conflict : m_plan.conflicts)
        m_conflictNames << CPelmoraDoc::NameOf(contacts[conflict.position]);
    // A plan that changes nothing leaves the document unmodified: no save follows an idle pass.
    m_stepName = m_document.ApplySyncPlan(m_plan);
    m_cards.clear();
}

bool SyncPass::Unchanged(const std::string& fileName) const
{
    const auto now = m_folder.Stat(FromUtf8(fileName));
    const auto seen = m_seen.find(fileName);
    if (seen == m_seen.end())
        return !now;
    return now && now->SameFileState(seen->second);
}

bool SyncPass::WriteOne(const SyncPlan::Write& write)
{
    // A contact deleted since the plan has nothing to write: the next pass removes its file.
    if (!m_document.FindSyncContact(write.uid))
        return true;
    // A file that changed in the folder since the scan is left for the next pass,
    // which sees the change; writing now would lose it.
    const bool ownBase = write.baseFile == write.fileName;
    if (!Unchanged(write.fileName) || (!write.baseFile.empty() && !ownBase && !Unchanged(write.baseFile)))
        return true;
    std::string base;
    if (!write.baseFile.empty()) {
        auto bytes = m_folder.Read(FromUtf8(write.baseFile));
        const auto listed = m_listing.find(write.baseFile);
        if (!bytes || listed == m_listing.end() || synchash::BytesHash(*bytes) != listed->second)
            return true;
        base = std::move(*bytes);
    }
    const std::string card = vcardmerge::Merge(base, write.person, write.uid);
    // Bytes that are already there are not written again: a sync tool would take
    // the new file time for a change and send the card once more.
    const bool same = ownBase && card == base;
    if (!same && !m_folder.Write(FromUtf8(write.fileName), card, &m_error))
        return false;
    Remember(write.fileName, card);
    m_document.AgreeWritten(write, card);
    return true;
}

bool SyncPass::RemoveOne(const std::string& fileName)
{
    // Changed in the folder since the scan: an edit wins over a delete, next pass.
    if (!Unchanged(fileName))
        return true;
    if (!m_folder.Remove(FromUtf8(fileName), &m_error))
        return false;
    m_memory.files.erase(fileName);
    m_document.AgreeRemoved(fileName);
    return true;
}

void SyncPass::Remember(const std::string& fileName, std::string_view bytes)
{
    const auto state = m_folder.Stat(FromUtf8(fileName));
    if (!state)
        return;
    std::string hash = synchash::BytesHash(bytes);
    m_memory.files[fileName] = {*state, hash};
    // This pass wrote it: a later write in the same pass may stand on it.
    m_seen[fileName] = *state;
    m_listing[fileName] = std::move(hash);
}

QString SyncPass::NamesOf(const QStringList& names)
{
    QString text = names.mid(0, kNamed).join(QStringLiteral(", "));
    if (names.size() > kNamed)
        text = QCoreApplication::translate("SyncPass", "%1 and %2 more").arg(text).arg(names.size() - kNamed);
    return text;
}

void SyncPass::Finish()
{
    if (!m_stepName.isEmpty())
        m_reports << m_stepName;
    if (!m_conflictNames.isEmpty())
        m_reports << QCoreApplication::translate("SyncPass", "Changed on both sides: %1. The folder's version is kept as a conflict copy.")
                         .arg(NamesOf(m_conflictNames));
    // Each card that does not parse is named once, until it changes.
    std::erase_if(m_memory.toldUnparsable, [this](const auto& told) { return !m_listing.contains(told.first); });
    QStringList untold;
    for (const std::string& name : m_plan.unparsable) {
        const auto listed = m_listing.find(name);
        if (listed != m_listing.end() && m_memory.toldUnparsable.insert({name, listed->second}).second)
            untold << FromUtf8(name);
    }
    if (!untold.empty())
        m_reports << QCoreApplication::translate("SyncPass", "Not readable as vCards, left as they are: %1").arg(NamesOf(untold));
}
