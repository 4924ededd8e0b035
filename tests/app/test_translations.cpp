// The Italian catalogue: complete, built, and loaded into the running program,
// whose menus, status texts and pages then speak Italian; without a catalogue
// every text stays as the program writes it.
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "app/translations.h"
#include "res/resource.h"
#include "res/strings.h"
#include "support/apptesthelpers.h"
#include "view/personpropsheet.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

// Titles come back in menu bar order with their mnemonic ampersands, so the expected lists have to
// spell "&File" and not "File".
QStringList TopMenus(CMainFrame& frame)
{
    QStringList texts;
    for (QAction* action : frame.menuBar()->actions())
        texts << action->text();
    return texts;
}

QLocale Italian() { return QLocale(QLocale::Italian, QLocale::Italy); }

class TranslationsTest : public testing::Test {
protected:
    // Install hands back no object to release, so the catalogue is taken out here. This also runs
    // when an ASSERT ended the test early, which keeps Italian texts from reaching the next test.
    void TearDown() override { translations::Uninstall(); }
    AppTestEnvironment m_env;
};

TEST_F(TranslationsTest, TheItalianCatalogueIsComplete)
{
    QFile ts(QStringLiteral(PELMORA_SOURCE_DIR "/translations/pelmora_it.ts"));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ts.readAll());
    // The tag is searched without its closing bracket, so that elements carrying attributes count
    // too.
    const auto messages = text.count(QStringLiteral("<message"));
    // An empty or cut-off file would pass the two zero counts below; the lower bound rules that
    // out.
    EXPECT_GT(messages, 100);
    EXPECT_EQ(text.count(QStringLiteral("type=\"unfinished\"")), 0) << "texts without an Italian translation";
    EXPECT_EQ(text.count(QStringLiteral("type=\"vanished\"")) + text.count(QStringLiteral("type=\"obsolete\"")), 0);
}

TEST_F(TranslationsTest, LoadedForItalianTheMainWindowSpeaksItalian)
{
    // The catalogue is installed before the application is created, so it is already in place when
    // the menus are built.
    ASSERT_TRUE(translations::Install(Italian(), {QStringLiteral(PELMORA_TRANSLATIONS_DIR)}));
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("pelmora")}));
    CMainFrame& frame = *app.Frame();
    // "&File" reads the same in both languages; the other three titles prove the translation.
    EXPECT_EQ(TopMenus(frame), (QStringList{"&File", "&Visualizza", "&Azioni", "&?"}));
    QMenu* file = frame.menuBar()->actions().at(0)->menu();
    EXPECT_EQ(file->actions().at(0)->text(), QStringLiteral("&Nuovo"));
    EXPECT_EQ(file->actions().at(0)->statusTip(), QStringLiteral("Aggiunge un nuovo contatto"));
    EXPECT_EQ(res::Text(IDS_IDLEMESSAGE), QStringLiteral("Pronto"));
    // A CR LF text of the table comes back translated with CR LF line ends.
    EXPECT_TRUE(res::Text(IDS_ABOUT_TEXT).startsWith(QStringLiteral("Pelmora ti aiuta a trovare i tuoi indirizzi\r\n")));

    // The sheet is never shown: its tabs must already exist, with their titles translated, once it
    // is constructed.
    CPersonPropSheet sheet;
    QStringList pages;
    for (QTabWidget* tabs : sheet.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
    EXPECT_EQ(pages, (QStringList{"Personale", "Casa", "Lavoro"}));
}

TEST_F(TranslationsTest, WithoutACatalogueEveryTextIsAsWritten)
{
    // A locale without a catalogue makes Install return false, and the program must still start
    // afterwards.
    EXPECT_FALSE(translations::Install(QLocale(QLocale::Swahili), {QStringLiteral(PELMORA_TRANSLATIONS_DIR)}));
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("pelmora")}));
    EXPECT_EQ(TopMenus(*app.Frame()), (QStringList{"&File", "&View", "&Action", "&Help"}));
    // The expected text is decoded straight from the string table, with its length passed
    // explicitly, so the comparison does not depend on a terminating null.
    EXPECT_EQ(res::Text(IDS_ABOUT_TEXT), QString::fromUtf8(res::String(IDS_ABOUT_TEXT).data(),
                                                           static_cast<qsizetype>(res::String(IDS_ABOUT_TEXT).size())));
    EXPECT_TRUE(res::Text(IDS_ABOUT_TEXT).contains(QStringLiteral("\r\n")));
}

} // namespace
