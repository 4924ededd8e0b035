// A thousand contacts through the whole chain: Pelmora's folder, vdirsyncer, the
// CardDAV server and a phone, with every field equal at the end.

#include "cardfiles.h"
#include "syncrig.h"

#include "support/persontesthelpers.h"

#include <QElapsedTimer>

using namespace synctest;

namespace {

constexpr int kContacts = 1000;
// Uploading a thousand new cards is the slow part (radicale checks each new
// card's UID against the stored ones).
constexpr int kThousandCardsTimeoutMs = 300000;

// Contacts with every kind of field filled, different in each.
CPerson GeneratedPerson(int i)
{
    const std::string n = std::to_string(i);
    CPerson person;
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        if ((id + i) % 4 != 0)
            person.SetField(id, "f" + std::to_string(id) + " #" + n);
    person.SetField(CPerson::LastName, "SSørensen-" + n);
    person.SetField(CPerson::Email, "person" + n + "@example.org");
    person.SetField(CPerson::HomeStreet, "Via " + n + ", int. 2; scala C");
    person.SetField(CPerson::Notes, "note " + n + "\r\nwith a second line and enough text to be folded at "
                                    "seventy-five octets: àèìòù " + n);
    return person;
}

std::string Uid(int i)
{
    return "roundtrip-" + std::to_string(i);
}

class RoundTrip : public SyncRigTest {};

TEST_F(RoundTrip, AThousandCardsReachThePhoneWithEqualFields)
{
    for (int i = 0; i < kContacts; ++i)
        ASSERT_TRUE(WriteCardFile(m_pc->Folder(), Uid(i), CardWithUid(GeneratedPerson(i), Uid(i))));

    QElapsedTimer timer;
    timer.start();
    Sync(*m_pc, kThousandCardsTimeoutMs);
    std::cout << "upload of " << kContacts << " cards: " << timer.restart() << " ms\n";
    Sync(*m_phone, kThousandCardsTimeoutMs);
    std::cout << "download of " << kContacts << " cards: " << timer.elapsed() << " ms\n";

    const auto onPhone = ReadFolder(m_phone->Folder());
    ASSERT_EQ(onPhone.size(), std::size_t(kContacts));
    for (int i = 0; i < kContacts; ++i) {
        const auto card = onPhone.find(QString::fromStdString(Uid(i)) + QStringLiteral(".vcf"));
        ASSERT_NE(card, onPhone.end()) << Uid(i);
        EXPECT_EQ(ReadPersons(card->second), std::vector<CPerson>{GeneratedPerson(i)}) << Uid(i);
    }
}

} // namespace
