// A thousand contacts through the whole chain: a Pelmora, its folder, vdirsyncer,
// the CardDAV server, a phone's folder and a second Pelmora keeping that folder,
// with every field equal at the end.

#include "cardfiles.h"
#include "syncrig.h"
#include "windowlesspelmora.h"

#include "model/importsummary.h"

#include "support/persontesthelpers.h"

#include <QElapsedTimer>

using namespace synctest;

namespace {

constexpr int kContacts = 1000;
// Uploading a thousand new cards is the slow part: one request each, every one
// written to the server's storage.
constexpr int kThousandCardsTimeoutMs = 300000;

// Contacts with every kind of field filled, different in each.
CPerson GeneratedPerson(int i)
{
    const std::string n = std::to_string(i);
    CPerson person;
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        if ((id + i) % 4 != 0)
            person.SetField(id, "f" + std::to_string(id) + " #" + n);
    person.SetField(CPerson::LastName, "Sørensen-" + n);
    person.SetField(CPerson::Email, "person" + n + "@example.org");
    person.SetField(CPerson::HomeStreet, "Via " + n + ", int. 2; scala C");
    person.SetField(CPerson::Notes, "note " + n + "\r\nwith a second line and enough text to be folded at "
                                    "seventy-five octets: àèìòù " + n);
    return person;
}

class RoundTrip : public SyncRigTest {};

TEST_F(RoundTrip, AThousandContactsGoFromOnePelmoraToAnotherWithEqualFields)
{
    WindowlessPelmora pc(m_dir.filePath(QStringLiteral("pc-data/Pelmora.dat")), m_pc->Folder());
    std::vector<CPerson> contacts;
    for (int i = 0; i < kContacts; ++i)
        contacts.push_back(GeneratedPerson(i));
    pc.Document().ImportContacts(contacts, ImportSummary{}, QStringLiteral("generated.vcf"));

    QElapsedTimer timer;
    timer.start();
    pc.Reconcile();
    ASSERT_EQ(ReadFolder(m_pc->Folder()).size(), std::size_t(kContacts));
    std::cout << "Pelmora's mirror of " << kContacts << " contacts: " << timer.restart() << " ms\n";
    Sync(*m_pc, kThousandCardsTimeoutMs);
    std::cout << "upload of " << kContacts << " cards: " << timer.restart() << " ms\n";
    Sync(*m_phone, kThousandCardsTimeoutMs);
    std::cout << "download of " << kContacts << " cards: " << timer.restart() << " ms\n";

    // A second Pelmora keeps the phone's folder.
    WindowlessPelmora other(m_dir.filePath(QStringLiteral("phone-data/Pelmora.dat")), m_phone->Folder());
    other.Reconcile();
    std::cout << "the other Pelmora taking in " << kContacts << " cards: " << timer.elapsed() << " ms\n";
    ASSERT_EQ(other.Contacts().size(), std::size_t(kContacts));
    for (std::size_t i = 0; i < pc.Contacts().size(); ++i) {
        const std::string uid = pc.UidAt(i);
        EXPECT_EQ(other.ContactWithUid(uid), pc.Contacts()[i]) << uid;
    }
}

} // namespace
