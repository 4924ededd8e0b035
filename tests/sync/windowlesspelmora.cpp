#include "windowlesspelmora.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>

namespace synctest {
namespace {

FolderSync::Timing TimingFor(WindowlessPelmora::Passes passes)
{
    FolderSync::Timing timing;
    if (passes == WindowlessPelmora::Passes::DrivenByTheTest) {
        // Passes come only from the test, so that it chooses what each side has
        // seen (a change left unwritten is how a conflict arises).
        timing.afterChange = std::chrono::hours(1);
        timing.lookAgain = std::chrono::hours(1);
        timing.watch = false;
    }
    return timing;
}

} // namespace

WindowlessPelmora::WindowlessPelmora(const QString& dataFile, const QString& folder, Passes passes)
{
    QDir().mkpath(QFileInfo(dataFile).path());
    m_document.SetStatusReporter([this](const QString& text) { m_status << text; });
    m_document.SetPathName(dataFile);
    m_document.OnSaveDocument(dataFile);
    m_sync = std::make_unique<FolderSync>(m_document, folder, TimingFor(passes));
    m_sync->SetStatusReporter([this](const QString& text) { m_status << text; });
    // Nothing in these tests opens a dialog; the test main's widgets must not put passes off.
    m_sync->SetGate([] { return true; });
}

WindowlessPelmora::~WindowlessPelmora() = default;

void WindowlessPelmora::Reconcile()
{
    m_sync->ReconcileNow();
}

std::string WindowlessPelmora::UidAt(std::size_t position) const
{
    const auto& identities = m_document.SyncIdentities();
    return position < identities.size() ? identities[position].uid : std::string();
}

std::optional<CPerson> WindowlessPelmora::ContactWithUid(const std::string& uid)
{
    const std::optional<std::size_t> position = m_document.FindSyncContact(uid);
    if (!position)
        return std::nullopt;
    return m_document.m_arrPersons[*position];
}

} // namespace synctest
