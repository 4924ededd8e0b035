// Finding a dialler and handing it a call: the profile's dial command, else the
// desktop's tel: handler.
#include "platform/telephony.h"
#include "platform/teluri.h"

#include "platform/profilestore.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// An in-memory profile, a temporary applications directory with at most one tel:
// handler, and a starter that records what it is handed.
class TelephonyTest : public testing::Test {
protected:
    TelephonyTest()
    {
        auto store = std::make_unique<MemoryProfileStore>();
        m_profile = store.get();
        ProfileStore::SetCurrent(std::move(store));
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
        shell::SetTestHandlerLookup([this](const QString& mime) {
            return mime == QLatin1String("x-scheme-handler/tel") ? m_telHandler : QString();
        });
        shell::SetTestProcessStarter([this](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList{program} + arguments);
            return startError;
        });
    }
    // Clears the hooks while the members they use still exist, since members are destroyed after
    // this body. Setting a fresh store keeps one that a test filled, or one backed by a file in
    // m_dir, from staying current.
    ~TelephonyTest() override
    {
        shell::SetTestHandlerLookup({});
        shell::SetTestProcessStarter({});
        qputenv("XDG_DATA_HOME", m_oldDataHome);
        ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
    }

    void SetDialCommand(const QString& command)
    {
        m_profile->WriteProfileString(QStringLiteral("Telephony"), QStringLiteral("DialCommand"), command);
    }

    // Works through two links: the lookup hook returns the name set here, and XDG_DATA_HOME points
    // at m_dir, so the entry is found under its applications directory.
    void InstallTelHandler(const QByteArray& exec)
    {
        m_telHandler = QStringLiteral("fake-call.desktop");
        QDir().mkpath(m_dir.filePath("applications"));
        QFile file(m_dir.filePath("applications/fake-call.desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Call\nExec=" + exec + "\n");
    }

    // Looks for the dialler anew on each call, so a changed profile, handler or store takes effect
    // at once. Returns 1 when there is none, otherwise the result of the request, where 0 means
    // success.
    int Dial(const QString& number, const QString& party = QStringLiteral("Rossi, Mario"))
    {
        const std::optional<telephony::Dialler> dialler = telephony::Dialler::Find();
        if (!dialler)
            return 1;
        return dialler->RequestMakeCall(number, QStringLiteral("Pelmora"), party, QStringLiteral("Home Number"));
    }

    // Not owned; do not use it once SetCurrent has installed another store.
    MemoryProfileStore* m_profile = nullptr;
    QTemporaryDir m_dir;
    QByteArray m_oldDataHome;
    // While this is empty, the desktop has no tel: handler.
    QString m_telHandler;
    std::vector<QStringList> started;
    int startError = 0;
};

TEST_F(TelephonyTest, DialCommandGetsTheFourTextsAsSeparateArguments)
{
    // %1 is the number, %2 the application, %3 the party and %4 the last text given by Dial. The
    // party "Rossi, Mario" stays one argument despite its space, and %% gives a plain percent
    // sign.
    SetDialCommand(QStringLiteral("mydialer --number=%1 --app %2 \"%3\" %4 100%%"));
    InstallTelHandler("fakecall %u");  // the profile's command comes first

    EXPECT_EQ(Dial(QStringLiteral("+39 02 1234")), 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"mydialer", "--number=+39 02 1234", "--app", "Pelmora", "Rossi, Mario",
                                       "Home Number", "100%"}));
}

TEST_F(TelephonyTest, FilledInTextsAreNeverSplitOrFilledAgain)
{
    SetDialCommand(QStringLiteral("%1 --to %1 --who %3"));

    // The texts contain codes themselves: filling in more than one pass would turn the %2 inside
    // the number into Pelmora.
    EXPECT_EQ(Dial(QStringLiteral("%2 ; rm -rf ~"), QStringLiteral("$(reboot) %4")), 0);
    ASSERT_EQ(started.size(), 1u);
    // The program is taken as written; the texts stay whole and literal.
    EXPECT_EQ(started[0], (QStringList{"%1", "--to", "%2 ; rm -rf ~", "--who", "$(reboot) %4"}));
}

TEST_F(TelephonyTest, TextsThatWouldReadAsOptionsAreRefused)
{
    SetDialCommand(QStringLiteral("mydialer %1 --party=%3"));

    // Here the number is a whole argument, so its leading dash could make it an option. Nothing
    // may be started: the count of 1 below belongs to the second call.
    EXPECT_EQ(Dial(QStringLiteral("--exec=evil")), telephony::kInvalidAddress);
    EXPECT_EQ(Dial(QStringLiteral("0212"), QStringLiteral("-rf")), 0);  // inside an option: harmless
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"mydialer", "0212", "--party=-rf"}));
}

TEST_F(TelephonyTest, TelHandlerGetsTheNumberAsATelLink)
{
    InstallTelHandler("fakecall --dial %u");

    EXPECT_EQ(Dial(QStringLiteral("+39 (02) 123-45")), 0);
    ASSERT_EQ(started.size(), 1u);
    // Spaces, brackets and the hyphen go, while the leading plus and all the digits stay.
    EXPECT_EQ(started[0], (QStringList{"fakecall", "--dial", "tel:+390212345"}));

    EXPECT_EQ(Dial(QStringLiteral("n/a")), telephony::kInvalidAddress);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(TelephonyTest, DialCommandThatCannotBeSplitIsNotReplacedByTheTelHandler)
{
    // The user chose this dialler; calling through another one instead would hide the mistake.
    SetDialCommand(QStringLiteral("mydialer \"%1"));
    // With a working handler installed, an empty result can come only from the command's unclosed
    // quote.
    InstallTelHandler("fakecall %u");

    EXPECT_FALSE(telephony::Dialler::Find().has_value());
    EXPECT_TRUE(started.empty());
}

TEST_F(TelephonyTest, NoDiallerAndDiallerThatCannotStart)
{
    EXPECT_FALSE(telephony::Dialler::Find().has_value());

    // A handler that is named but has no desktop entry counts as no dialler at all.
    m_telHandler = QStringLiteral("named-but-missing.desktop");
    EXPECT_FALSE(telephony::Dialler::Find().has_value());

    SetDialCommand(QStringLiteral("mydialer %1"));
    // The command is valid, so Find succeeds and only the start fails; the caller sees the
    // telephony code, not the shell's.
    startError = shell::kFileNotFound;
    EXPECT_EQ(Dial(QStringLiteral("0212")), telephony::kRequestFailed);
}

TEST_F(TelephonyTest, DialCommandRunsAsWrittenInTheSettingsFile)
{
    InstallTelHandler("fakecall %u");
    // Each line goes into the file byte for byte, so the settings reader must leave quotes,
    // backslashes and commas for the command splitter. In the last case the escaped space joins
    // "my dialer" into one program name, and the escaped quotes end up as characters around 0212.
    const struct {
        const char* line;  // the line as the user wrote it in the settings file
        QStringList command;
    } cases[] = {
        {R"(DialCommand="/path/fake dial" %1)", {"/path/fake dial", "0212"}},
        {R"(DialCommand = mydialer "--party=%3" %4)", {"mydialer", "--party=Rossi, Mario", "Home Number"}},
        {R"(DialCommand=mydialer --to=%1,%2 "a, b")", {"mydialer", "--to=0212,Pelmora", "a, b"}},
        {R"(DialCommand=my\ dialer \"%1\")", {"my dialer", "\"0212\""}},
    };
    int n = 0;
    for (const auto& entry : cases) {
        // One file per case: QSettings keeps what it parsed per path.
        const QString file = m_dir.filePath(QStringLiteral("Pelmora%1.conf").arg(++n));
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(QByteArray("[Telephony]\n") + entry.line + "\n");
        settings.close();
        ProfileStore::SetCurrent(std::make_unique<SettingsProfileStore>(file));
        // Empties the record so that the count of 1 applies to this case alone.
        started.clear();

        EXPECT_EQ(Dial(QStringLiteral("0212")), 0) << entry.line;
        ASSERT_EQ(started.size(), 1u) << entry.line;
        EXPECT_EQ(started[0], entry.command) << entry.line;
    }
}

TEST(TelephonyTelUri, DialsTheNumberAsWrittenOrNothing)
{
    // Letters in a number map to keypad digits, so FLOWERS becomes 3569377 and NEXT becomes 6398,
    // while "x12" after a number becomes an extension. The bracketed 0 after +44 is dropped, but
    // the 02 after +39 is kept. Input that is not clearly one number gives nullopt instead of a
    // partial link: a plus in the middle, an extension alone, trailing words, or a line break
    // between two numbers.
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"+39 (02) 123-45", "tel:+390212345"},
        {"02.123 45", "tel:0212345"},
        {"  +1 555 0100 ", "tel:+15550100"},
        {"555-0101 x12", "tel:5550101;ext=12"},
        {"555-0101 ext 12", "tel:5550101;ext=12"},
        {"555-0101 Ext. 12", "tel:5550101;ext=12"},
        {"+44 (0)20 7946 0000", "tel:+442079460000"},
        {"1-800-FLOWERS", "tel:18003569377"},
        {"1-800-NEXT", "tel:18006398"},  // "EXT" inside a word is no extension
        {"+49\u00a030 1234", "tel:+49301234"},  // a no-break space copied with the number
        {"call me", std::nullopt},
        {"n/a", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"x12", std::nullopt},
        {"1+2", std::nullopt},
        {"$(touch x)", std::nullopt},
        {"0212; rm x", std::nullopt},
        {"0212\n0399", std::nullopt},
        {"0212 (home)", std::nullopt},
    };
    for (const auto& [number, uri] : cases) {
        const std::optional<QString> expected =
            uri ? std::optional<QString>(QString::fromUtf8(*uri)) : std::nullopt;
        EXPECT_EQ(telephony::TelUri(QString::fromUtf8(number)), expected) << number;
    }
}

} // namespace
