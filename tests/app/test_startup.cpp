// Start-up, the About box, import through the menu and saving on close.
#include "app/aboutdlg.h"
#include "app/linklabel.h"
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "model/pelmoradoc.h"
#include "res/resource.h"
#include "res/strings.h"
#include "support/apptesthelpers.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// One contact with first name Ann, as the data file stores it.
QByteArray OneAnn()
{
    // Two bytes of count, low byte first, then the length 3 and the text. The literal is split
    // because \x03 would otherwise swallow the A as a hex digit, and the size 6 is given because
    // the second byte is zero.
    QByteArray bytes("\x01\x00\x03" "Ann", 6);
    // One zero length for each of the other 28 fields. With the first name that makes 29 fields in
    // a record, and 34 bytes in the whole file.
    bytes.append(QByteArray(28, '\0'));
    return bytes;
}

TEST(Startup, FirstStartInAnEmptyDirectoryCreatesAnEmptyDataFileQuietly)
{
    AppTestEnvironment env;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("pelmora")}));

    EXPECT_TRUE(QFileInfo::exists(env.DataFile()));
    // The new file has no bytes at all, not even a count, and the load must accept that as an
    // empty collection.
    EXPECT_EQ(QFileInfo(env.DataFile()).size(), 0);
    EXPECT_TRUE(env.m_messages.isEmpty());
    EXPECT_TRUE(app.Document()->m_arrPersons.empty());
    EXPECT_EQ(app.Frame()->windowTitle(), QStringLiteral("Pelmora"));
    EXPECT_TRUE(app.Frame()->isVisible());
}

TEST(Startup, ExistingFileIsLoadedAndTheTitleNeverNamesIt)
{
    AppTestEnvironment env;
    env.Write(QStringLiteral("Pelmora.dat"), OneAnn());
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_EQ(app.Document()->m_arrPersons.size(), 1u);
    EXPECT_EQ(app.Document()->m_arrPersons[0].Field(CPerson::FirstName), "Ann");
    // Loading must leave the flag clear, since closing saves a modified document and would rewrite
    // the file without need.
    EXPECT_FALSE(app.Document()->IsModified());
    EXPECT_FALSE(app.Frame()->windowTitle().contains(QStringLiteral("Pelmora.dat")));
}

TEST(Startup, DataFileThatCannotBeOpenedIsReportedAndEndsTheProgram)
{
    AppTestEnvironment env;
    // Opening a directory as a file fails whatever rights the user running the test has, which
    // removing permissions would not ensure.
    ASSERT_TRUE(QDir(env.Path({})).mkdir(QStringLiteral("Pelmora.dat")));
    CPelmoraApp app;
    EXPECT_FALSE(app.InitInstance({}));
    ASSERT_EQ(env.m_messages.size(), 1);
    EXPECT_TRUE(env.m_messages[0].contains(env.DataFile())) << env.m_messages[0].toStdString();
    // Start-up stops before a main window exists, so callers must not use Frame() after
    // InitInstance has returned false.
    EXPECT_EQ(app.Frame(), nullptr);
}

TEST(Startup, DamagedFileWarnsOnceKeepsWhatWasReadAndSurvivesTheNextSave)
{
    AppTestEnvironment env;
    // Count 2, one complete contact, then the second ends after three fields.
    QByteArray damaged = OneAnn();
    // The low byte of the count now promises two contacts.
    damaged[0] = 2;
    // The piece is 8 bytes: length 2 and "Bo", length 3 and "Lee", then the length 0x1e, which is
    // 30 and is met exactly by the 30 letters M. The data thus ends on a field boundary with 26
    // fields of the record still to come.
    damaged.append(QByteArray("\x02" "Bo" "\x03" "Lee" "\x1e", 8)).append(QByteArray(30, 'M'));
    env.Write(QStringLiteral("Pelmora.dat"), damaged);

    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_EQ(env.m_messages.size(), 1);
    EXPECT_EQ(env.m_messages[0], QString::fromUtf8(CPelmoraDoc::kCorruptedMessage));
    auto& persons = app.Document()->m_arrPersons;
    // The contact that was cut off is kept with the fields read so far instead of being dropped.
    ASSERT_EQ(persons.size(), 2u);
    EXPECT_EQ(persons[0].Field(CPerson::FirstName), "Ann");
    EXPECT_EQ(persons[1].Field(CPerson::FirstName), "Bo");
    EXPECT_EQ(persons[1].Field(CPerson::LastName), "Lee");
    // The fields are stored in the order first name, last name, middle name, so the 30 letters
    // land here. Name comes later in the record and stays empty.
    EXPECT_EQ(persons[1].Field(CPerson::MiddleName), std::string(30, 'M'));
    EXPECT_TRUE(persons[1].Field(CPerson::Name).empty());
    EXPECT_FALSE(app.Document()->IsModified());
    EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat")), damaged) << "the file stays as it was until a save";

    // Nothing was edited, so the flag is set by hand to make the close save.
    app.Document()->SetModifiedFlag();
    app.Frame()->close();
    EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat.damaged")), damaged);
    // The save completes the second record: 34 bytes as before, then 3 for "Bo", 4 for "Lee", 31
    // for the middle name, each with its length byte, and 26 zero lengths, 98 in all.
    EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat")).size(), OneAnn().size() + 3 + 4 + 31 + 26);
}

TEST(Startup, DamagedCopyIsNumberedWhenTheNameIsTaken)
{
    AppTestEnvironment env;
    env.Write(QStringLiteral("Pelmora.dat.damaged"), "older");
    // The count says five contacts, but the data ends after a field length of 1 with no text
    // behind it, so the file counts as damaged.
    env.Write(QStringLiteral("Pelmora.dat"), QByteArray("\x05\x00\x01", 3));
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    app.Document()->SetModifiedFlag();
    app.Frame()->close();
    // The older copy may be the last trace of earlier data, so it must not be overwritten. The new
    // one takes the next free name, with .1 added.
    EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat.damaged")), QByteArray("older"));
    EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat.damaged.1")), QByteArray("\x05\x00\x01", 3));
}

TEST(AboutBox, ShowsTheVersionTheCreditLinkAndTheAboutTextWithItsLineBreaks)
{
    const std::string_view text = res::String(IDS_ABOUT_TEXT);
    // The three bytes E2 80 98 are the opening quotation mark U+2018. The literal is split after
    // them because the c of "cause" is a hex digit and would join the escape.
    const std::string expectedStart = "Pelmora book helps you look up your addresses\r\nfrom the system tray. \r\n"
                                      "It is quite useful in that way \xE2\x80\x98" "cause it stays out\r\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(text.find("(*csv) text files of Outlook Express. \r\n\r\n\r\n*** Legal Stuff  ***\r\n \r\n\r\n \r\n"),
              std::string_view::npos);
    // The search above finds the heading wherever it stands; this check adds that nothing follows
    // its blank lines.
    EXPECT_TRUE(text.ends_with("*** Legal Stuff  ***\r\n \r\n\r\n \r\n"));

    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Pelmora"));
    const auto labels = dialog.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* label) { return label->text() == QStringLiteral("Pelmora Version 1.0"); }));
    // The text control gives back a single \n for each CR LF, so a count of 21 shows that no break
    // was lost or doubled on the way in.
    EXPECT_EQ(dialog.m_aboutText->toPlainText().split(QLatin1Char('\n')).size(), 21);
    EXPECT_EQ(dialog.m_aboutText->toPlainText().split(QLatin1Char('\n'))[2],
              QString::fromUtf8("It is quite useful in that way \u2018cause it stays out"));
    EXPECT_TRUE(dialog.m_aboutText->isReadOnly());
    EXPECT_EQ(dialog.m_wndLink->text(), CAboutDlg::CreditText());
    EXPECT_TRUE(dialog.m_wndLink->Target().startsWith(QStringLiteral("mailto:")));
    // The label shows the credit text, so the tooltip is where the user can see the address behind
    // it.
    EXPECT_EQ(dialog.m_wndLink->toolTip(), dialog.m_wndLink->Target());
}

TEST(Import, MenuCommandAppendsTheFileAndMarksTheDocumentModified)
{
    AppTestEnvironment env;
    env.Write(QStringLiteral("book.csv"), "First Name,Last Name,Name\r\nAnn,Lee,Ann Lee\r\nBo,Kim,Bo Kim\r\n");
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    // The next file dialog is answered with this path instead of being shown.
    env.m_files.push_back(env.Path(QStringLiteral("book.csv")));

    // trigger() runs the command before it returns, so the document can be checked at once.
    app.Frame()->Actions().Action(ID_FILE_IMPORT)->trigger();

    const auto& persons = app.Document()->m_arrPersons;
    ASSERT_EQ(persons.size(), 2u);
    // The second row is the second contact: the rows are appended in the order of the file.
    EXPECT_EQ(persons[1].Field(CPerson::Name), "Bo Kim");
    EXPECT_TRUE(app.Document()->IsModified());
    EXPECT_TRUE(env.m_messages.isEmpty());
}

TEST(Import, FileDialogOffersAddressBooksVCardCsvAndAllFiles)
{
    AppTestEnvironment env;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    // Stays empty if the dialog is never asked for, which the later ASSERT tells apart from a
    // request with default values.
    std::optional<filedialog::Request> asked;
    filedialog::SetTestHook([&](const filedialog::Request& request) -> std::optional<QString> {
        asked = request;
        // An empty result stands for a cancelled dialog, so the command ends without importing.
        return std::nullopt;
    });
    app.Frame()->Actions().Action(ID_FILE_IMPORT)->trigger();
    ASSERT_TRUE(asked.has_value());
    EXPECT_FALSE(asked->save);
    EXPECT_EQ(filedialog::ToQtFilter(asked->filter),
              QStringLiteral("Address books (*.csv *.vcf);;vCard (*.vcf);;Comma Separated Values (*.csv);;All files (*)"));
    EXPECT_EQ(asked->defaultSuffix, QStringLiteral("csv"));
    EXPECT_EQ(app.Frame()->Actions().Action(ID_FILE_IMPORT)->text(), QStringLiteral("&Import..."));
}

TEST(Import, CancelledDialogAndUnopenableFileChangeNothing)
{
    AppTestEnvironment env;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    // No path has been queued, so the dialog counts as cancelled.
    app.Frame()->Actions().Action(ID_FILE_IMPORT)->trigger();
    EXPECT_TRUE(env.m_messages.isEmpty());

    env.m_files.push_back(env.Path(QStringLiteral("missing.csv")));
    app.Frame()->Actions().Action(ID_FILE_IMPORT)->trigger();
    // The whole list is compared, so this also shows that the cancelled import before it added no
    // message.
    EXPECT_EQ(env.m_messages, QStringList{QStringLiteral("Import file could not be opened")});
    EXPECT_FALSE(app.Document()->IsModified());
}

TEST(SaveOnClose, ModifiedCollectionIsWrittenWithoutAskingAndAnUnchangedOneIsNotTouched)
{
    AppTestEnvironment env;
    {
        // The inner block destroys the first application, with its window and document, before the
        // second one starts on the file it left behind.
        CPelmoraApp app;
        ASSERT_TRUE(app.InitInstance({}));
        app.Frame()->close();
        EXPECT_EQ(QFileInfo(env.DataFile()).size(), 0) << "closing without changes leaves the file alone";
    }
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CPerson ann;
    ann.SetField(CPerson::FirstName, "Ann");
    app.Document()->m_arrPersons.push_back(ann);
    app.Document()->SetModifiedFlag();
    app.Frame()->close();
    EXPECT_FALSE(app.Frame()->isVisible());
    EXPECT_TRUE(env.m_messages.isEmpty());
    // A contact with nothing but a first name must give exactly the 34 bytes of OneAnn, the same
    // form that the load test reads.
    EXPECT_EQ(env.Read(QStringLiteral("Pelmora.dat")), OneAnn());
}

TEST(SaveOnClose, FailedSaveAsksAndKeepsTheWindowOpenByDefault)
{
    AppTestEnvironment env;
    CPelmoraApp app;
    ASSERT_TRUE(app.InitInstance({}));
    app.Document()->m_arrPersons.emplace_back();
    app.Document()->SetModifiedFlag();
    // The data file's place is taken by a directory: the save cannot replace it.
    ASSERT_TRUE(QFile::remove(env.DataFile()));
    ASSERT_TRUE(QDir(env.Path({})).mkdir(QStringLiteral("Pelmora.dat")));
    env.m_files.push_back(env.DataFile()); // the save-as dialog offers the same name

    // The order on close is: save, save-as dialog after the failure, then the question. The queued
    // path points at the same directory, so the second attempt fails too and this answer is used.
    env.m_answers.push_back(msgbox::IDNO);
    app.Frame()->close();
    // One message in all: the failure is not reported separately before the question.
    ASSERT_EQ(env.m_messages.size(), 1);
    EXPECT_TRUE(env.m_messages[0].contains(QStringLiteral("Close without saving?")));
    EXPECT_TRUE(app.Frame()->isVisible()) << "No keeps the window open";
    EXPECT_TRUE(app.Document()->IsModified());

    env.m_answers.push_back(msgbox::IDYES);
    // The first close used up the queued path and answer, so both are given again. The save fails
    // as before, and Yes now lets the window go with the document unsaved.
    env.m_files.push_back(env.DataFile());
    app.Frame()->close();
    EXPECT_FALSE(app.Frame()->isVisible());
}

} // namespace
