// Undo and redo of the changes to the contacts, driven by their keys in the
// running program: delete, import, New and Properties, the modified flag that
// follows them, the status-bar texts, and delete keeping the list's order.
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "model/datafile.h"
#include "model/pelmoradoc.h"
#include "platform/listctrl.h"
#include "res/resource.h"
#include "support/apptesthelpers.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Only two fields are filled. The first name is what FirstNames() reports, while the name is what
// prompts and status texts quote, as in "Confirm delete of Bo Kim".
CPerson Contact(const char* first, const char* name)
{
    CPerson person;
    person.SetField(CPerson::FirstName, first);
    person.SetField(CPerson::Name, name);
    return person;
}

// Runs action on the next modal dialog that opens.
void OnNextModal(std::function<void(QDialog&)> action)
{
    // Call this before the command that opens the dialog: that command blocks until the dialog
    // closes, and the timer fires inside the dialog's own event loop. The action is captured by
    // copy because this function has long returned by then. If no dialog is open at that moment,
    // the assertion fails.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

// Starts the whole program on a prepared data file and drives it through keys and menu actions.
// Tests compare two views of the same contacts: FirstNames() gives the document's order, Rows()
// the order on screen. Answers to prompts and files to import are queued in m_env before the
// command that needs them.
class UndoTest : public testing::Test {
protected:
    void Start(const std::vector<CPerson>& persons)
    {
        const std::string bytes = datafile::WritePersons(persons);
        // The data file must be written before InitInstance, which loads it. Its length is passed
        // explicitly, so a zero byte would not cut it short.
        m_env.Write(QStringLiteral("Pelmora.dat"), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        m_app = std::make_unique<CPelmoraApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        // The frame and the list belong to the application; these pointers are valid only as long
        // as m_app lives.
        m_frame = m_app->Frame();
        m_list = &m_app->GetView()->List();
        m_frame->show();
        m_frame->activateWindow();
        // Key presses reach the shortcuts only in an active window, so the test waits for the
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
        QApplication::processEvents();
    }
    CPelmoraDoc& Doc() const { return *m_app->Document(); }
    // A key press on the main window, as the user makes it (offscreen, a closed
    // dialog does not give the activation back by itself).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        if (!m_frame->isActiveWindow()) {
            m_frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
        }
        // The key goes to the window handle and not to a chosen widget, so Qt itself finds the
        // shortcut or the focused widget, as with real input.
        QTest::keyClick(m_frame->windowHandle(), key, modifiers);
        QApplication::processEvents();
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Y, Qt::ControlModifier); }
    void Run(int id)
    {
        // The enabled states are refreshed first, because they may date from before the last
        // selection or change. The check that follows matters: triggering a disabled action does
        // nothing, and the test would go on without the command having run.
        m_frame->Actions().UpdateAll();
        ASSERT_TRUE(m_frame->Actions().Action(id)->isEnabled()) << id;
        m_frame->Actions().Action(id)->trigger();
        QApplication::processEvents();
    }
    QString Status() const { return m_frame->statusBar()->currentMessage(); }
    void Select(int row) { m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    std::vector<std::string> FirstNames() const
    {
        // Names are listed in document order, whatever the sorting of the list on screen.
        std::vector<std::string> names;
        for (const CPerson& person : Doc().m_arrPersons)
            names.emplace_back(person.Field(CPerson::FirstName));
        return names;
    }
    // The item data of the rows, top to bottom.
    std::vector<std::uint32_t> Rows() const
    {
        // Item data is the contact's one-based place in m_arrPersons. With Ann, Cy, Di in the
        // document, {3, 2, 1} means the list shows Di, Cy, Ann.
        std::vector<std::uint32_t> rows;
        for (int row = 0; row < m_list->GetItemCount(); ++row)
            rows.push_back(m_list->GetItemData(row));
        return rows;
    }
    int SelectedRow() const { return m_list->GetNextItem(-1, LVNI_SELECTED); }
    void Import(const char* name, const QByteArray& bytes)
    {
        // The file and its queued path must both be there before the command runs, since Run
        // returns only after the import is done.
        m_env.Write(QString::fromUtf8(name), bytes);
        m_env.m_files.push_back(m_env.Path(QString::fromUtf8(name)));
        Run(ID_FILE_IMPORT);
    }

    // Declared before m_app and therefore destroyed after it, so the application still has its
    // environment while it shuts down.
    AppTestEnvironment m_env;
    std::unique_ptr<CPelmoraApp> m_app;
    CMainFrame* m_frame = nullptr;
    CContactListCtrl* m_list = nullptr;
};

using Names = std::vector<std::string>;
using RowData = std::vector<std::uint32_t>;

TEST_F(UndoTest, AnImportIsOneStepTakenBackAndRedoneByEveryKey)
{
    Start({Contact("Ann", "Ann Lee")});
    Import("more.csv", "First Name,Name,Birthday\r\nBo,Bo Kim,1990\r\nCy,Cy Dunn,\r\n");
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(Status(), QStringLiteral("Imported 2 contacts from more.csv; not imported: Birthday"));
    // An import is written to disk as soon as the event loop runs.
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(m_env.Read(QStringLiteral("Pelmora.dat")),
              QByteArray::fromStdString(datafile::WritePersons(Doc().m_arrPersons)));

    // The first key after the import already reaches the command.
    Undo();
    EXPECT_EQ(FirstNames(), Names{"Ann"});
    EXPECT_EQ(Rows(), RowData{1});
    EXPECT_EQ(Status(), QStringLiteral("Undid Import of 2 contacts"));
    EXPECT_TRUE(Doc().IsModified()) << "away from the saved state, which holds the import";

    Redo();
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(Rows(), (RowData{1, 2, 3}));
    EXPECT_EQ(Status(), QStringLiteral("Redid Import of 2 contacts"));
    EXPECT_FALSE(Doc().IsModified()) << "back at the saved state";

    Key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(FirstNames(), Names{"Ann"});
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Bo", "Cy"}));
    // Nothing left to redo: the key changes nothing.
    Redo();
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(Doc().UndoStack().count(), 1);
}

TEST_F(UndoTest, UndoingAnImportAmongSortedRowsKeepsTheOthersInTheirOrder)
{
    // In document order these are contacts 1 to 3; the import adds Bo as 4 and Di as 5.
    Start({Contact("Cy", "Cy Dunn"), Contact("Ann", "Ann Lee"), Contact("Eve", "Eve Moss")});
    Import("more.csv", "First Name,Name\r\nBo,Bo Kim\r\nDi,Di Ray\r\n");
    // By first name the imported rows fall between the others: Ann Bo Cy Di Eve.
    const auto byFirstName = [&](std::uint32_t a, std::uint32_t b) {
        // Item data counts from one and the array from zero, hence the minus one.
        const auto& persons = Doc().m_arrPersons;
        return persons[a - 1].Field(CPerson::FirstName).compare(persons[b - 1].Field(CPerson::FirstName));
    };
    m_list->SortItems(byFirstName);
    ASSERT_EQ(Rows(), (RowData{2, 4, 1, 5, 3}));

    Undo();
    EXPECT_EQ(FirstNames(), (Names{"Cy", "Ann", "Eve"}));
    // Taking 4 and 5 out of {2, 4, 1, 5, 3} leaves {2, 1, 3}: the remaining rows are neither
    // sorted again nor reset to document order.
    EXPECT_EQ(Rows(), (RowData{2, 1, 3})) << "Ann Cy Eve, as they were";
    Redo();
    // Redo appends the imported rows and does not return them to the sorted places they had before
    // the undo.
    EXPECT_EQ(Rows(), (RowData{2, 1, 3, 4, 5})) << "the import's rows at the end again";
    EXPECT_EQ(m_list->GetCellText(3, 0), QStringLiteral("4"));
}

TEST_F(UndoTest, DeleteKeepsTheOrderAndUndoPutsTheContactBackInItsRow)
{
    Start({Contact("Ann", "Ann Lee"), Contact("Bo", "Bo Kim"), Contact("Cy", "Cy Dunn"), Contact("Di", "Di Ray")});
    // Reversed: Di, Cy, Bo, Ann.
    m_list->SortItems([](std::uint32_t a, std::uint32_t b) { return int(b) - int(a); });
    // In the reversed list, row 2 shows contact 2, Bo.
    Select(2);
    // The answer is queued first because the confirmation is asked while Run is still executing.
    m_env.m_answers.push_back(msgbox::IDYES);
    Run(ID_DELETE);
    EXPECT_EQ(m_env.m_messages, QStringList{QStringLiteral("Confirm delete of Bo Kim")});
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Cy", "Di"}));
    // Removing contact 2 from {4, 3, 2, 1} leaves {4, 3, 1}. Contacts above the gap move down one
    // place in the document, so their item data drops by one as well, giving {3, 2, 1}.
    EXPECT_EQ(Rows(), (RowData{3, 2, 1})) << "Di, Cy, Ann: the order stays";
    EXPECT_EQ(SelectedRow(), 2) << "the row that took the deleted one's place";

    Undo();
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Bo", "Cy", "Di"}));
    EXPECT_EQ(Rows(), (RowData{4, 3, 2, 1}));
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(Status(), QStringLiteral("Undid Delete of Bo Kim"));
    // Undoing the only change leads back to the contacts as loaded, which count as saved.
    EXPECT_FALSE(Doc().IsModified());

    // Deleting the last row selects the new last row.
    Select(3);
    m_env.m_answers.push_back(msgbox::IDYES);
    Run(ID_DELETE);
    EXPECT_EQ(Rows(), (RowData{3, 2, 1}));
    EXPECT_EQ(SelectedRow(), 2);
    // A No keeps everything and adds no step.
    m_env.m_answers.push_back(msgbox::IDNO);
    Run(ID_DELETE);
    // The first delete was undone, so the second one replaced it on the stack instead of joining
    // it.
    EXPECT_EQ(Doc().UndoStack().count(), 1);
}

TEST_F(UndoTest, NewAndPropertiesEditsAreStepsAndTheListFollows)
{
    Start({Contact("Ann", "Ann Lee")});
    // The dialog's handler is set up before the command, since Run does not return until the sheet
    // is closed.
    OnNextModal([](QDialog& sheet) {
        QTest::keyClicks(sheet.findChild<QLineEdit*>(QStringLiteral("2765")), QStringLiteral("Bo"));
        sheet.accept();
    });
    Run(ID_FILE_NEW);
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Bo"}));

    Select(0);
    OnNextModal([](QDialog& sheet) {
        auto* first = sheet.findChild<QLineEdit*>(QStringLiteral("2765"));
        // Without selecting the old text, the typed letters would be added to "Ann" instead of
        // replacing it.
        first->selectAll();
        QTest::keyClicks(first, QStringLiteral("Anna"));
        sheet.accept();
    });
    Run(ID_PROPERTIES);
    EXPECT_EQ(FirstNames(), (Names{"Anna", "Bo"}));
    // A sheet closed with OK and no change is no step.
    OnNextModal([](QDialog& sheet) { sheet.accept(); });
    Run(ID_PROPERTIES);
    // The two steps are the new contact and the edit of Ann.
    EXPECT_EQ(Doc().UndoStack().count(), 2);

    // Cells are read by column position, which need not equal the field's number, so the position
    // is looked up through the column id. The result is -1 if the column is not shown.
    const int firstName = [&] {
        for (int position = 0; position < m_list->GetColumnCount(); ++position)
            if (m_list->GetColumnId(position) == CPerson::FirstName)
                return position;
        return -1;
    }();
    Undo();
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Bo"}));
    EXPECT_EQ(m_list->GetCellText(0, firstName), QStringLiteral("Ann"));
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Undid Edit of"))) << Status().toStdString();
    Undo();
    EXPECT_EQ(FirstNames(), Names{"Ann"});
    EXPECT_EQ(Status(), QStringLiteral("Undid New Contact"));
    EXPECT_EQ(m_list->GetItemCount(), 1);
    EXPECT_FALSE(Doc().IsModified());
    // Redo runs in the original order: the first brings Bo back, the second turns Ann into Anna.
    Redo();
    Redo();
    EXPECT_EQ(FirstNames(), (Names{"Anna", "Bo"}));
    EXPECT_EQ(m_list->GetCellText(0, firstName), QStringLiteral("Anna"));
    EXPECT_EQ(m_list->GetItemCount(), 2);
}

TEST_F(UndoTest, TheModifiedFlagFollowsTheSavedStep)
{
    Start({Contact("Ann", "Ann Lee"), Contact("Bo", "Bo Kim")});
    Import("a.csv", "First Name,Name\r\nCy,Cy Dunn\r\n");
    Select(0);
    m_env.m_answers.push_back(msgbox::IDYES);
    Run(ID_DELETE);
    // The saved state now lies after two steps, the import and the delete of Ann.
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Doc().IsModified());
    // The file must match byte for byte what writing the current contacts produces.
    EXPECT_EQ(m_env.Read(QStringLiteral("Pelmora.dat")),
              QByteArray::fromStdString(datafile::WritePersons(Doc().m_arrPersons)));

    Undo(); // the delete
    EXPECT_TRUE(Doc().IsModified()) << "away from the saved state";
    Undo(); // the import
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Bo"}));
    EXPECT_TRUE(Doc().IsModified()) << "the file on disk has Bo, Cy";
    Redo();
    Redo();
    EXPECT_FALSE(Doc().IsModified()) << "back at the saved state";

    // A new change after undoing past the save can never come back to it.
    Undo();
    m_env.m_answers.push_back(msgbox::IDYES);
    Select(0);
    Run(ID_DELETE);
    // The saved file holds Bo and Cy. The undo brought Ann back and this delete removes her again,
    // so the contacts equal the saved ones. The flag still says modified, because it follows steps
    // and not contents: the new delete discarded the undone step at which the save was made.
    EXPECT_TRUE(Doc().IsModified());
    Undo();
    EXPECT_TRUE(Doc().IsModified());
}

} // namespace

// A sync step removes, changes and adds contacts at scattered places at once:
// the rows that stay keep their order and selection, new ones come at the end,
// and undo and redo take the whole step back and forth.
TEST_F(UndoTest, ASyncStepAmongSortedRowsKeepsTheirOrderAndUndoesAsOneStep)
{
    Start({Contact("Ann", "Ann Lee"), Contact("Bo", "Bo Kim"), Contact("Cy", "Cy Dunn"), Contact("Di", "Di Ray"),
           Contact("Eve", "Eve Moss")});
    Doc().BeginSync();
    // Reversed: Eve, Di, Cy, Bo, Ann; Cy selected.
    m_list->SortItems([](std::uint32_t a, std::uint32_t b) { return int(b) - int(a); });
    Select(2);

    SyncPlan plan;
    plan.identities = Doc().SyncIdentities();
    plan.removedContacts = {1, 3};                         // Bo and Di deleted in the folder
    plan.updatedContacts.push_back({4, Contact("Eva", "Eva Moss")});
    plan.addedContacts.push_back({Contact("Fay", "Fay Wu"), NewSyncIdentity()});
    const QString text = Doc().ApplySyncPlan(plan);
    QApplication::processEvents();
    EXPECT_EQ(text, QStringLiteral("Synced: 1 added, 1 changed, 2 removed"));
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Cy", "Eva", "Fay"}));
    EXPECT_EQ(Rows(), (RowData{3, 2, 1, 4})) << "Eva, Cy, Ann in their order, then Fay";
    EXPECT_EQ(SelectedRow(), 1) << "Cy stays selected";
    EXPECT_EQ(m_list->GetCellText(0, 4), QStringLiteral("Eva Moss"));

    Undo();
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Bo", "Cy", "Di", "Eve"}));
    EXPECT_EQ(Rows(), (RowData{5, 3, 1, 2, 4})) << "the rows that stayed keep their order; Bo and Di at the end";
    EXPECT_EQ(m_list->GetCellText(0, 4), QStringLiteral("Eve Moss"));
    Redo();
    EXPECT_EQ(FirstNames(), (Names{"Ann", "Cy", "Eva", "Fay"}));
    EXPECT_EQ(Rows(), (RowData{3, 2, 1, 4}));

    // While a search text filters the list, the step shows the matches as they are then.
    Undo();
    m_app->GetView()->SetSearchText(QStringLiteral("moss"));
    Redo();
    EXPECT_EQ(Rows(), (RowData{3}));
    m_app->GetView()->SetSearchText(QString());
    EXPECT_EQ(m_list->GetItemCount(), 4);
}
