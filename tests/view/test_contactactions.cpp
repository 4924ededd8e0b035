// The contact actions: dialling home and business numbers, mailing, opening web
// pages, their enable rules, and the telephony answers when there is no dialler.
#include "view/contactactions.h"

#include "model/person.h"
#include "platform/messagebox.h"
#include "platform/profilestore.h"
#include "platform/shell.h"
#include "support/fakedesktop.h"
#include "res/resource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

CPerson Contact(const char* name, const char* home, const char* business, const char* email = "")
{
    CPerson person;
    person.SetField(CPerson::Name, name);
    person.SetField(CPerson::HomePhone, home);
    person.SetField(CPerson::BusinessPhone, business);
    person.SetField(CPerson::Email, email);
    return person;
}

// A fake dial command in the profile, fake mail and browser handlers, a recording
// starter and a message-box hook; the dialler binding starts afresh in every test.
class ContactActionsTest : public testing::Test, protected FakeDesktop {
protected:
    // The FakeDesktop base is complete before this body runs, so AddHandler can already write its
    // .desktop files into the temporary directory.
    ContactActionsTest()
    {
        auto store = std::make_unique<MemoryProfileStore>();
        // The raw pointer is taken before the move, since ProfileStore owns the store afterwards.
        // It stays usable until the destructor installs another store.
        m_profile = store.get();
        ProfileStore::SetCurrent(std::move(store));
        // Each placeholder follows a switch of its own, so a test can tell the number,
        // application, name and comment apart in the recorded arguments.
        SetDialCommand("fakedial --to %1 --app %2 --party %3 --comment %4");
        AddHandler("x-scheme-handler/mailto", "mail.desktop", "fakemail %u");
        AddHandler("x-scheme-handler/http", "browser.desktop", "fakebrowser %u");
        msgbox::SetTestHook([this](const msgbox::Request& request) {
            boxes.push_back(request.text);
            return msgbox::IDOK;
        });
        contactactions::ResetTelephonyForTest();
    }
    ~ContactActionsTest() override
    {
        // The binding lasts for the whole process, so it is dropped here as well as at the start.
        // The hook captures this fixture and must be gone before its members are destroyed.
        contactactions::ResetTelephonyForTest();
        msgbox::SetTestHook({});
        ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
    }

    // Changes only the profile. A search for a dialler that has already failed is not repeated, so
    // call this before the first dial or after ResetTelephonyForTest().
    void SetDialCommand(const QString& command)
    {
        m_profile->WriteProfileString(QStringLiteral("Telephony"), QStringLiteral("DialCommand"), command);
    }

    // The arguments expected from the command set in the constructor. A name such as "Anna
    // Bianchi" stays one argument although %3 has no quotes around it.
    static QStringList Dialled(const QString& number, const QString& party, const QString& comment)
    {
        return {"fakedial", "--to", number, "--app", "Pelmora", "--party", party, "--comment", comment};
    }

    // Not owned; it points into the store handed to ProfileStore.
    MemoryProfileStore* m_profile = nullptr;
    std::vector<QString> boxes;
};

TEST_F(ContactActionsTest, DialCommandsHandOverNumberNameAndComment)
{
    // Windows-1252 bytes in the name, as a file written on Windows holds them.
    const CPerson both = Contact("Ren\xe9 Rossi", "+39 02 1234", "06 5555");
    const CPerson businessOnly = Contact("Anna Bianchi", "", "011 777");

    EXPECT_TRUE(contactactions::Run(ID_DIAL_HOME, &both));
    EXPECT_TRUE(contactactions::Run(ID_DIAL_BUSINESS, &both));
    // The general dial command prefers the home number: both gives "+39 02 1234", while
    // businessOnly, whose home number is empty, falls back to "011 777".
    EXPECT_TRUE(contactactions::Run(ID_DIAL, &both));
    EXPECT_TRUE(contactactions::Run(ID_DIAL, &businessOnly));
    ASSERT_EQ(started.size(), 4u);
    EXPECT_EQ(started[0], Dialled("+39 02 1234", QStringLiteral("René Rossi"), "Home Number"));
    EXPECT_EQ(started[1], Dialled("06 5555", QStringLiteral("René Rossi"), "Business Number"));
    EXPECT_EQ(started[2], Dialled("+39 02 1234", QStringLiteral("René Rossi"), "Home Number"));
    EXPECT_EQ(started[3], Dialled("011 777", "Anna Bianchi", "Business Number"));
    EXPECT_TRUE(boxes.empty());

    // Nothing to dial, nothing selected: nothing happens.
    EXPECT_TRUE(contactactions::Run(ID_DIAL_HOME, &businessOnly));
    EXPECT_TRUE(contactactions::Run(ID_DIAL, nullptr));
    // The result tells whether the id is a contact action, not whether anything was started: the
    // two calls above return true with nothing to dial, and the delete command returns false.
    EXPECT_FALSE(contactactions::Run(ID_DELETE, &both));
    EXPECT_EQ(started.size(), 4u);
}

TEST_F(ContactActionsTest, EnableRulesFollowTheSelectedContactsFields)
{
    const CPerson homeOnly = Contact("A", "1", "");
    const CPerson businessOnly = Contact("B", "", "2");
    const CPerson mailOnly = Contact("C", "", "", "c@example.it");
    struct Case {
        const CPerson* selected;
        bool dial, home, business, mail;
    };
    // Either number enables the general dial command, while the home and business commands each
    // need their own number. Without a selection all four are off.
    const Case cases[] = {
        {nullptr, false, false, false, false},
        {&homeOnly, true, true, false, false},
        {&businessOnly, true, false, true, false},
        {&mailOnly, false, false, false, true},
    };
    for (const Case& c : cases) {
        const std::string who(c.selected ? c.selected->Field(CPerson::Name) : "none");
        EXPECT_EQ(contactactions::IsEnabled(ID_DIAL, c.selected), c.dial) << who;
        EXPECT_EQ(contactactions::IsEnabled(ID_DIAL_HOME, c.selected), c.home) << who;
        EXPECT_EQ(contactactions::IsEnabled(ID_DIAL_BUSINESS, c.selected), c.business) << who;
        EXPECT_EQ(contactactions::IsEnabled(ID_EMAIL, c.selected), c.mail) << who;
    }
}

TEST_F(ContactActionsTest, EMailOpensAMailtoLink)
{
    const CPerson person = Contact("C", "", "", "c@example.it");
    EXPECT_TRUE(contactactions::Run(ID_EMAIL, &person));
    const CPerson noMail = Contact("D", "1", "");
    // The result is not checked here; the single recorded start below shows that a contact without
    // an address opens nothing.
    contactactions::Run(ID_EMAIL, &noMail);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"fakemail", "mailto:c@example.it"}));
}

TEST_F(ContactActionsTest, DoubleClickActsByColumn)
{
    // The phone, mail and web fields stay empty on purpose: the number or address must come from
    // the text of the cell, and only the name from the contact.
    const CPerson person = Contact("Mario Rossi", "", "");
    struct Case {
        int column;
        const char* text;
        QStringList expected;
    };
    const Case cases[] = {
        {CPerson::Email, "m@example.it", {"fakemail", "mailto:m@example.it"}},
        {CPerson::PersonalWebPage, "www.example.it", {"fakebrowser", "http://www.example.it"}},
        {CPerson::BusinessWebPage, "http://example.it/x", {"fakebrowser", "http://example.it/x"}},
        // The prefix test is exact and case-sensitive.
        {CPerson::PersonalWebPage, "HTTP://EXAMPLE.IT", {"fakebrowser", "http://HTTP://EXAMPLE.IT"}},
        {CPerson::BusinessWebPage, "https://example.it", {"fakebrowser", "http://https://example.it"}},
        {CPerson::HomePhone, "02 1234", Dialled("02 1234", "Mario Rossi", "Home Number")},
        {CPerson::BusinessPhone, "06 5555", Dialled("06 5555", "Mario Rossi", "Business Number")},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one and started[0] belong to this double
        // click.
        started.clear();
        EXPECT_TRUE(contactactions::OnCellDoubleClick(c.column, QString::fromUtf8(c.text), person)) << c.text;
        ASSERT_EQ(started.size(), 1u) << c.text;
        EXPECT_EQ(started[0], c.expected) << c.text;
    }

    // An empty cell, or a column without an action: the caller opens the sheet.
    started.clear();
    for (const int column : {int(CPerson::Email), int(CPerson::HomePhone), int(CPerson::BusinessPhone),
                             int(CPerson::PersonalWebPage), int(CPerson::BusinessWebPage)})
        EXPECT_FALSE(contactactions::OnCellDoubleClick(column, QString(), person)) << column;
    EXPECT_FALSE(contactactions::OnCellDoubleClick(CPerson::Nickname, QStringLiteral("Mario"), person));
    // Text alone is not enough: column 0 holds "1" here and still has no action.
    EXPECT_FALSE(contactactions::OnCellDoubleClick(0, QStringLiteral("1"), person));
    EXPECT_TRUE(started.empty());
}

TEST_F(ContactActionsTest, WithoutADiallerTheFirstDialAnswersUnavailableThenNotBound)
{
    SetDialCommand(QString());  // and no tel: handler
    // The same call gets two answers: the first looks for a dialler and finds none, the second
    // finds nothing bound. The cast is needed because 0x80000049 has its top bit set and becomes a
    // negative int.
    EXPECT_EQ(contactactions::DialNumber("1", "Pelmora", "A", "Home Number"), static_cast<int>(0x80000049u));
    EXPECT_EQ(contactactions::DialNumber("1", "Pelmora", "A", "Home Number"), -16);

    // Set up now, the dialler is not looked for again in this process.
    SetDialCommand(QStringLiteral("fakedial %1"));
    const CPerson person = Contact("A", "1", "");
    contactactions::OnDialHome(person);
    // Three dials were made, two through DialNumber and one through OnDialHome, but the tel:
    // handler was asked for once.
    EXPECT_EQ(std::count(lookups.begin(), lookups.end(), QStringLiteral("x-scheme-handler/tel")), 1);
    EXPECT_TRUE(started.empty());
    // One box after three dials: DialNumber only returns its code, and OnDialHome turns a refusal
    // into the message.
    EXPECT_EQ(boxes, std::vector<QString>{"Unable to dial the number"});
}

TEST_F(ContactActionsTest, EveryRefusedDialShowsTheMessage)
{
    const CPerson person = Contact("A", "1", "2");
    startError = shell::kFileNotFound;  // the dial command's program is gone
    contactactions::OnDialHome(person);
    contactactions::OnCellDoubleClick(CPerson::BusinessPhone, QStringLiteral("2"), person);
    // The starter records a call before it answers with startError, so both refused dials are
    // counted.
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(boxes, (std::vector<QString>{"Unable to dial the number", "Unable to dial the number"}));

    // A tel: handler when no dial command is set: it gets the number as a tel: link.
    contactactions::ResetTelephonyForTest();
    // The reset above let go of the bound command. With this setting empty, the next search goes
    // on to the tel: handler.
    SetDialCommand(QString());
    AddHandler("x-scheme-handler/tel", "call.desktop", "fakecall %u");
    startError = 0;
    EXPECT_EQ(contactactions::DialNumber("+39 (02) 1234", "Pelmora", "A", "Home Number"), 0);
    // Spaces and brackets are dropped and the plus sign is kept, so "+39 (02) 1234" becomes
    // "tel:+39021234". The last entry is read because the two refused dials are still in the list.
    EXPECT_EQ(started.back(), (QStringList{"fakecall", "tel:+39021234"}));
}

} // namespace
