// The contact property sheet, driven modally with real keys and clicks: the
// composed display name, its drop-down choices, the data exchange of the three
// pages, multi-line boxes and the Go buttons.

#include "model/person.h"
#include "view/businesspage.h"
#include "view/homepage.h"
#include "view/personalpage.h"
#include "view/personpropsheet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Drive = std::function<void(CPersonPropSheet&)>;

// The values double as indexes: ShowPage passes them to tabRect() and compares them with
// currentIndex(), and other tests index their page and tab-order tables with them. The order must
// stay that of the tabs: Personal, Home, Business.
enum Page { kPersonal, kHome, kBusiness };

// Runs the sheet modally; drive acts on the active modal widget from a zero-timer
// inside the sheet's own event loop and ends it with OK or Cancel.
int RunSheet(CPersonPropSheet& sheet, const Drive& drive)
{
    // Set only when the timer found the modal sheet. Checked after exec(), so a sheet that closes
    // before the drive has run fails the test instead of passing with no checks made.
    bool driven = false;
    // Queued before exec() because exec() blocks: the timer can fire only once the sheet's loop is
    // running. Capturing locals by reference works since this frame stays alive until exec()
    // returns.
    QTimer::singleShot(0, [&] {
        auto* active = qobject_cast<CPersonPropSheet*>(QApplication::activeModalWidget());
        if (!active) {
            ADD_FAILURE() << "no modal sheet";
            // ADD_FAILURE only records the failure and carries on, so the sheet must still be
            // closed here or exec() would not return.
            sheet.reject();
            return;
        }
        driven = true;
        drive(*active);
        // A failed ASSERT inside a drive returns from the lambda alone and skips its closing Ok or
        // Cancel. Rejecting here ends the event loop, so the failure is reported instead of the
        // test run hanging.
        if (active->isVisible()) {
            ADD_FAILURE() << "the sheet is still open";
            active->reject();
        }
    });
    const int result = sheet.exec();
    EXPECT_TRUE(driven);
    return result;
}

// Controls carry their numeric id in decimal as object name, so id 2765 is looked up as "2765".
// The search covers all descendants of parent and also demands the widget class: an id on another
// kind of widget counts as not found. A miss records a failure without ending the test and returns
// null.
template <class Widget>
Widget* Control(QWidget& parent, int id)
{
    auto* widget = parent.findChild<Widget*>(QString::number(id));
    EXPECT_NE(nullptr, widget) << "control " << id;
    return widget;
}

// Types text with key events; characters beyond ASCII come as keys with that text.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        // 'é' is U+00E9, above 0x7F, and so takes the second branch, where the character travels
        // as the event's text with no key code of its own.
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QLineEdit* Edit(QWidget& parent, int id) { return Control<QLineEdit>(parent, id); }
QComboBox* NameCombo(QWidget& parent) { return Control<QComboBox>(parent, CPersonalPage::IDC_DISPLAY_NAME); }

void ClickButton(QWidget& parent, int id)
{
    // Control has already recorded the failure when the button is missing; the test here just
    // avoids clicking on null.
    if (auto* button = Control<QPushButton>(parent, id))
        QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the real button instead of calling accept(), so the button's connection to the sheet is
// tested along with the data exchange.
void Ok(CPersonPropSheet& sheet) { QTest::mouseClick(sheet.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton); }
void Cancel(CPersonPropSheet& sheet)
{
    QTest::mouseClick(sheet.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Besides switching the view, a visit matters for the data: a page that was not shown reports
// IsInitialized() as false. Tests therefore choose which pages take part in the exchange by the
// tabs they click.
void ShowPage(CPersonPropSheet& sheet, Page page)
{
    QTabBar* tabs = sheet.TabWidget()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    EXPECT_EQ(int(page), sheet.TabWidget()->currentIndex());
}

QStringList Choices(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Opens the display-name list the way the user does (F4), reads it, closes it.
QStringList DropDown(QComboBox* combo)
{
    // The choices are read while the list is open, because opening is what brings them up to date.
    // hidePopup() then closes it without choosing an entry, so the text of the box should stay as
    // it was.
    QTest::keyClick(combo, Qt::Key_F4);
    const QStringList items = Choices(combo);
    combo->hidePopup();
    return items;
}

// Field ids start at 1, and each field gets its own text ("F1", "F2" and so on), so two swapped
// fields show up in a comparison. The display name becomes "F4", which does not begin with the
// first name "F1", so typing in the name parts leaves it alone.
CPerson FilledPerson()
{
    CPerson person;
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        person.SetField(id, "F" + std::to_string(id));
    return person;
}

} // namespace

TEST(PersonPropSheet, CaptionPagesAndButtons)
{
    CPersonPropSheet sheet;
    EXPECT_EQ(QStringLiteral("Properties"), sheet.windowTitle());
    ASSERT_EQ(3, sheet.TabWidget()->count());
    EXPECT_EQ(QStringLiteral("Personal"), sheet.TabWidget()->tabText(0));
    EXPECT_EQ(QStringLiteral("Home"), sheet.TabWidget()->tabText(1));
    EXPECT_EQ(QStringLiteral("Business"), sheet.TabWidget()->tabText(2));
    EXPECT_EQ(0, sheet.TabWidget()->currentIndex());
    EXPECT_EQ(2, sheet.Buttons()->buttons().size());   // OK and Cancel, no Apply
    EXPECT_EQ(nullptr, sheet.Buttons()->button(QDialogButtonBox::Apply));
}

TEST(PersonPropSheet, NewContactComposesTheDisplayNameWhileTyping)
{
    CPersonPropSheet sheet;
    sheet.SetPerson(CPerson());
    // Collects the display name after each name part, for one comparison of the whole sequence
    // once the sheet has closed.
    QStringList seen;
    const int result = RunSheet(sheet, [&](CPersonPropSheet& s) {
        QComboBox* name = NameCombo(s);
        QTest::keyClicks(Edit(s, CPersonalPage::IDC_FIRST_NAME), QStringLiteral("Ann"));
        seen << name->currentText();
        QTest::keyClicks(Edit(s, CPersonalPage::IDC_LAST_NAME), QStringLiteral("Lee"));
        seen << name->currentText();
        // The middle name is typed last on purpose: it has to land between the other two, which
        // shows that the name is composed anew from its parts and not extended at the end.
        QTest::keyClicks(Edit(s, CPersonalPage::IDC_MIDDLE_NAME), QStringLiteral("Marie"));
        seen << name->currentText();
        Ok(s);
    });
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_EQ(QStringList({"Ann", "Ann Lee", "Ann Marie Lee"}), seen);
    CPerson person;
    // The sheet object outlives exec(), so the accepted contact is read from it after the dialog
    // has closed.
    sheet.GetPerson(person);
    EXPECT_EQ("Ann", person.Field(CPerson::FirstName));
    EXPECT_EQ("Marie", person.Field(CPerson::MiddleName));
    EXPECT_EQ("Lee", person.Field(CPerson::LastName));
    EXPECT_EQ("Ann Marie Lee", person.Field(CPerson::Name));
}

// Whether typing in a name part recomposes the display name is decided by the contact as loaded:
// it does when the stored display name begins with the first name or is empty. "Ann Lee" begins
// with "Ann" and follows the typing; "Bob" does not begin with "Robert" and stays. An empty first
// name is a prefix of any text, so "Someone" is replaced.
TEST(PersonPropSheet, AutoCompositionDependsOnTheStoredDisplayName)
{
    struct Case {
        const char* first;
        const char* name;
        bool composes;
    };
    const Case cases[] = {
        {"Ann", "Ann Lee", true},     // still begins with the first name
        {"Robert", "Bob", false},     // the nickname as display name
        {"Ann", "An", false},         // shorter than the first name
        {"", "Someone", true},        // an empty first name always composes
        {"Ann", "", true},            // no display name yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPerson person;
        person.SetField(CPerson::FirstName, c.first);
        person.SetField(CPerson::LastName, "Lee");
        person.SetField(CPerson::Name, c.name);
        CPersonPropSheet sheet;
        sheet.SetPerson(person);
        QString shown;
        RunSheet(sheet, [&](CPersonPropSheet& s) {
            // The sheet opens with the first box focused and its text selected.
            QLineEdit* first = Edit(s, CPersonalPage::IDC_FIRST_NAME);
            EXPECT_EQ(s.focusWidget(), first);
            EXPECT_EQ(first->selectedText(), QString::fromUtf8(c.first));
            // End drops the initial selection and puts the cursor behind the text. Without it the
            // "x" would replace the first name instead of extending it.
            QTest::keyClick(first, Qt::Key_End);
            QTest::keyClicks(first, QStringLiteral("x"));
            shown = NameCombo(s)->currentText();
            Ok(s);
        });
        // With first name "Ann" a composing case gives "Annx Lee", and with an empty one "x Lee".
        // The other cases keep the stored name, such as "Bob".
        const QString expected = c.composes ? QString::fromUtf8(c.first) + QStringLiteral("x Lee") : QString::fromUtf8(c.name);
        EXPECT_EQ(expected, shown);
        // The contact that was loaded is reused as the output, so this also shows that the
        // displayed name is what gets stored on OK.
        sheet.GetPerson(person);
        EXPECT_EQ(expected.toStdString(), person.Field(CPerson::Name));
    }
}

// No SetPerson here, so the sheet starts with an empty contact and composes at first. "Ann!" still
// begins with "Ann", so the prefix rule alone would go on composing; typing in the display name
// itself has to switch composition off for the rest of the session.
TEST(PersonPropSheet, TypingInTheDisplayNameStopsComposition)
{
    CPersonPropSheet sheet;
    QString shown;
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        QTest::keyClicks(Edit(s, CPersonalPage::IDC_FIRST_NAME), QStringLiteral("Ann"));
        QComboBox* name = NameCombo(s);
        // The keys go to the combo's inner line edit, where its text is edited. End makes sure the
        // "!" is added behind "Ann".
        QTest::keyClick(name->lineEdit(), Qt::Key_End);
        QTest::keyClicks(name->lineEdit(), QStringLiteral("!"));
        QTest::keyClicks(Edit(s, CPersonalPage::IDC_LAST_NAME), QStringLiteral("Lee"));
        // The first name becomes "Anne" while the display name stays "Ann!": the name parts are
        // still stored, only the composing has stopped.
        QTest::keyClicks(Edit(s, CPersonalPage::IDC_FIRST_NAME), QStringLiteral("e"));
        shown = name->currentText();
        EXPECT_FALSE(s.PersonalPage().IsAutoCompose());
        Ok(s);
    });
    EXPECT_EQ(QStringLiteral("Ann!"), shown);
    CPerson person;
    sheet.GetPerson(person);
    EXPECT_EQ("Ann!", person.Field(CPerson::Name));
    EXPECT_EQ("Anne", person.Field(CPerson::FirstName));
}

// The list holds, in this order, the user's own display name if it differs from the composed one,
// the composed name, and the nickname if there is one. With "The Boss" typed that makes three
// entries; when the display name is the composed "Ann Lee", it is listed once.
TEST(PersonPropSheet, DropDownChoices)
{
    struct Case {
        const char* label;
        const char* nickname;
        const char* typed;       // typed into the display name after the name parts, or null
        QStringList choices;
    };
    const Case cases[] = {
        {"composed and nickname", "Bo", nullptr, {"Ann Lee", "Bo"}},
        {"no nickname", "", nullptr, {"Ann Lee"}},
        {"own text first", "Bo", "The Boss", {"The Boss", "Ann Lee", "Bo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CPersonPropSheet sheet;
        RunSheet(sheet, [&](CPersonPropSheet& s) {
            QComboBox* name = NameCombo(s);
            QTest::keyClicks(Edit(s, CPersonalPage::IDC_FIRST_NAME), QStringLiteral("Ann"));
            QTest::keyClicks(Edit(s, CPersonalPage::IDC_LAST_NAME), QStringLiteral("Lee"));
            QTest::keyClicks(Edit(s, CPersonalPage::IDC_NICKNAME), QString::fromUtf8(c.nickname));
            // Null means the composed name is left in place. Selecting everything first makes the
            // typed text replace "Ann Lee" instead of being added to it.
            if (c.typed) {
                name->lineEdit()->selectAll();
                QTest::keyClicks(name->lineEdit(), QString::fromUtf8(c.typed));
            }
            const QString before = name->currentText();
            EXPECT_EQ(c.choices, DropDown(name));
            EXPECT_EQ(before, name->currentText());   // opening the list keeps the text
            // Rebuilt every time, never accumulated.
            EXPECT_EQ(c.choices, DropDown(name));
            Ok(s);
        });
    }
}

// The contact has no stored display name, so the list offers just the composed "Robert Lee" and
// the nickname "Bo". One Down and Return must end on the second entry.
TEST(PersonPropSheet, ChoosingTheNicknameMakesItTheDisplayName)
{
    CPerson person;
    person.SetField(CPerson::FirstName, "Robert");
    person.SetField(CPerson::LastName, "Lee");
    person.SetField(CPerson::Nickname, "Bo");
    CPersonPropSheet sheet;
    sheet.SetPerson(person);
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        QComboBox* name = NameCombo(s);
        QTest::keyClick(name, Qt::Key_F4);
        // While the list is open, its view handles Down and Return, so the keys are sent there and
        // not to the combo.
        QAbstractItemView* list = name->view();
        // Checked before the keys are sent, because Down reaches the nickname only if it is the
        // second of two entries. On failure the lambda returns and RunSheet closes the sheet.
        ASSERT_EQ(2, name->count());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(QStringLiteral("Bo"), name->currentText());
        Ok(s);
    });
    sheet.GetPerson(person);
    EXPECT_EQ("Bo", person.Field(CPerson::Name));
}

// The blank belongs to the part that follows it: an empty first name, then " Marie", then " Lee".
// This is also why "Ann" alone has no blank at its end. The leading blank is kept when the name is
// stored, not trimmed.
TEST(PersonPropSheet, EmptyFirstNameComposesALeadingBlank)
{
    CPersonPropSheet sheet;
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        QTest::keyClicks(Edit(s, CPersonalPage::IDC_MIDDLE_NAME), QStringLiteral("Marie"));
        QTest::keyClicks(Edit(s, CPersonalPage::IDC_LAST_NAME), QStringLiteral("Lee"));
        EXPECT_EQ(QStringLiteral(" Marie Lee"), NameCombo(s)->currentText());
        Ok(s);
    });
    CPerson person;
    sheet.GetPerson(person);
    EXPECT_EQ(" Marie Lee", person.Field(CPerson::Name));
}

TEST(PersonPropSheet, EveryFieldHasItsControl)
{
    // Control id of each field 1..29 (field 4 is the display-name combo).
    struct Field {
        int id;
        Page page;
        int control;
    };
    // Control ids do not rise with field ids (field 15 is 2673, field 12 is 2674), so the mapping
    // has to be written out. The name parts stand before field 4, so the combo is read after they
    // have been changed.
    const Field fields[] = {
        {1, kPersonal, 2765}, {2, kPersonal, 2766}, {3, kPersonal, 2769}, {4, kPersonal, 67},
        {5, kPersonal, 2770}, {6, kPersonal, 2771}, {7, kHome, 2668}, {8, kHome, 2669},
        {9, kHome, 2670}, {10, kHome, 2671}, {11, kHome, 2672}, {12, kHome, 2674},
        {13, kHome, 2675}, {14, kHome, 2676}, {15, kHome, 2673}, {16, kBusiness, 2571},
        {17, kBusiness, 2572}, {18, kBusiness, 2574}, {19, kBusiness, 2573}, {20, kBusiness, 2575},
        {21, kBusiness, 2576}, {22, kBusiness, 2577}, {23, kBusiness, 2578}, {24, kBusiness, 2581},
        {25, kBusiness, 2569}, {26, kBusiness, 2570}, {27, kBusiness, 2579}, {28, kBusiness, 2580},
        {29, kPersonal, 1035},
    };
    CPersonPropSheet sheet;
    sheet.SetPerson(FilledPerson());
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        // Each page is shown once, before its controls are read and typed into.
        for (const Page page : {kPersonal, kHome, kBusiness}) {
            ShowPage(s, page);
            for (const Field& f : fields) {
                if (f.page != page)
                    continue;
                SCOPED_TRACE(f.id);
                QWidget* control = s.findChild<QWidget*>(QString::number(f.control));
                ASSERT_NE(nullptr, control);
                const QString expected = QStringLiteral("F%1").arg(f.id);
                // The widget class decides how the text is read and extended. The combo is only
                // read: typing into it would change field 4, which the final check expects
                // untouched.
                if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                    if (f.id != 4) {
                        EXPECT_EQ(expected, edit->text());
                        QTest::keyClick(edit, Qt::Key_End);
                        QTest::keyClicks(edit, QStringLiteral("x"));
                    }
                } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
                    EXPECT_EQ(expected, combo->currentText());
                } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
                    EXPECT_EQ(expected, box->toPlainText());
                    // Ctrl+End goes to the end of the whole text; End alone would stop at the end
                    // of the current line.
                    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
                    QTest::keyClicks(box, QStringLiteral("x"));
                } else {
                    ADD_FAILURE() << "unexpected control kind";
                }
            }
        }
        Ok(s);
    });
    CPerson person;
    sheet.GetPerson(person);
    // A full round trip: field 7 was shown as "F7", got an "x" and must come back as "F7x". A
    // control wired to the wrong field breaks its own entry and shows the id in the trace.
    for (int id = 1; id <= CPerson::kFieldCount; ++id) {
        SCOPED_TRACE(id);
        // The display name "F4" does not begin with "F1": typing in First leaves it alone.
        EXPECT_EQ("F" + std::to_string(id) + (id == 4 ? "" : "x"), person.Field(id));
    }
}

// Visits and edits all three pages, so each has changes that could reach the contact. After
// Cancel, GetPerson must still return the contact given to SetPerson, equal in every compared
// field.
TEST(PersonPropSheet, CancelAfterEditsOnAllPagesKeepsTheContact)
{
    const CPerson original = FilledPerson();
    CPersonPropSheet sheet;
    sheet.SetPerson(original);
    const int result = RunSheet(sheet, [&](CPersonPropSheet& s) {
        QTest::keyClicks(Edit(s, CPersonalPage::IDC_FIRST_NAME), QStringLiteral("changed"));
        ShowPage(s, kHome);
        QTest::keyClicks(Edit(s, CHomePage::IDC_HOME_CITY), QStringLiteral("changed"));
        ShowPage(s, kBusiness);
        QTest::keyClicks(Edit(s, CBusinessPage::IDC_COMPANY), QStringLiteral("changed"));
        Cancel(s);
    });
    EXPECT_EQ(QDialog::Rejected, result);
    CPerson after;
    sheet.GetPerson(after);
    EXPECT_EQ(original, after);
}

// The Home and Business pages are never opened, so their boxes were not filled. OK must leave
// their fields alone instead of storing the contents of boxes that hold nothing yet.
TEST(PersonPropSheet, OkAfterOnlyThePersonalPageKeepsTheOtherPages)
{
    CPerson original = FilledPerson();
    // A lone byte 0xFC is not valid UTF-8. Decoding and storing this field again would change its
    // bytes, so equality at the end shows that it was not rewritten.
    original.SetField(CPerson::HomeCity, "M\xfcnchen");          // Windows-1252 bytes, not UTF-8
    original.SetField(CPerson::BusinessStreet, "Via \xe9\r\nB");
    // "Robert" does not begin with "F1", so the typing below cannot recompose the display name and
    // the first name stays the only difference.
    original.SetField(CPerson::Name, "Robert");
    CPersonPropSheet sheet;
    sheet.SetPerson(original);
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        QTest::keyClick(Edit(s, CPersonalPage::IDC_FIRST_NAME), Qt::Key_End);
        Type(Edit(s, CPersonalPage::IDC_FIRST_NAME), QStringLiteral("é"));
        EXPECT_FALSE(s.HomePage().IsInitialized());
        EXPECT_FALSE(s.BusinessPage().IsInitialized());
        Ok(s);
    });
    CPerson after;
    sheet.GetPerson(after);
    CPerson expected = original;
    expected.SetField(CPerson::FirstName, "F1\xc3\xa9");   // what the user typed is stored as UTF-8
    EXPECT_EQ(expected, after);
}

// Here all pages are shown, so every field passes through its control, yet nothing is typed. A
// field whose text did not change must keep its original bytes: "Ren\xe9" is displayed as "René"
// but would come back two bytes long for the last letter if it were stored again as UTF-8.
// Likewise the bare LF would turn into CR LF.
TEST(PersonPropSheet, UnchangedFieldsKeepTheirBytes)
{
    CPerson original;
    original.SetField(CPerson::FirstName, "Ren\xe9");                 // Windows-1252
    original.SetField(CPerson::HomeCity, "K\xc3\xb6ln");             // UTF-8
    original.SetField(CPerson::HomeStreet, "line one\nline two");    // a bare LF, as an import may leave it
    original.SetField(CPerson::Notes, "a\r\n\r\nb");
    CPersonPropSheet sheet;
    sheet.SetPerson(original);
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        EXPECT_EQ(QStringLiteral("René"), Edit(s, CPersonalPage::IDC_FIRST_NAME)->text());
        ShowPage(s, kHome);
        ShowPage(s, kBusiness);
        Ok(s);
    });
    CPerson after;
    sheet.GetPerson(after);
    EXPECT_EQ(original, after);
}

TEST(PersonPropSheet, FieldsOfAnyLengthSurviveOkUnchanged)
{
    // Longer than a line edit keeps by default (32,767), in every field.
    CPerson original;
    // The letter repeats after 26 ids, so fields 1 and 27 are both filled with 'b'; the id at the
    // end keeps them apart. Field 1 is 40,001 characters long and field 27 is 40,002, so cutting
    // off even the last character is noticed.
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        original.SetField(id, std::string(40000, char('a' + id % 26)) + std::to_string(id));
    CPersonPropSheet sheet;
    sheet.SetPerson(original);
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        ShowPage(s, kHome);
        ShowPage(s, kBusiness);
        Ok(s);
    });
    CPerson after;
    sheet.GetPerson(after);
    // Sizes are compared first because they name the shortened field in a brief message; the
    // comparison of whole contacts afterwards covers the contents.
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        EXPECT_EQ(original.Field(id).size(), after.Field(id).size()) << "field " << id;
    EXPECT_EQ(original, after);
}

// Stored text separates lines with CR LF, while the boxes hold a single LF, so the exchange
// converts in both directions. Notes are loaded and extended, the home street is loaded and left
// alone, and the business street is typed from nothing.
TEST(PersonPropSheet, MultiLineBoxesKeepCrLf)
{
    CPerson original;
    original.SetField(CPerson::HomeStreet, "Via Roma 1\r\nScala B");
    original.SetField(CPerson::Notes, "first\r\nsecond");
    CPersonPropSheet sheet;
    sheet.SetPerson(original);
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        auto* notes = Control<QPlainTextEdit>(s, CPersonalPage::IDC_NOTES);
        EXPECT_EQ(QStringLiteral("first\nsecond"), notes->toPlainText());
        // Enter in a multi-line box makes a new line and does not end the sheet.
        QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(notes, Qt::Key_Return);
        QTest::keyClicks(notes, QStringLiteral("third"));
        EXPECT_TRUE(s.isVisible());
        ShowPage(s, kHome);
        auto* street = Control<QPlainTextEdit>(s, CHomePage::IDC_HOME_STREET);
        EXPECT_EQ(QStringLiteral("Via Roma 1\nScala B"), street->toPlainText());
        ShowPage(s, kBusiness);
        auto* business = Control<QPlainTextEdit>(s, CBusinessPage::IDC_BUSINESS_STREET);
        QTest::keyClicks(business, QStringLiteral("Corso 2"));
        // Key_Enter is the keypad key, a different code from the Key_Return used above. Both must
        // start a new line and not press the default button.
        QTest::keyClick(business, Qt::Key_Enter);
        QTest::keyClicks(business, QStringLiteral("Piano 3"));
        Ok(s);
    });
    CPerson after;
    sheet.GetPerson(after);
    EXPECT_EQ("first\r\nsecond\r\nthird", after.Field(CPerson::Notes));
    EXPECT_EQ("Via Roma 1\r\nScala B", after.Field(CPerson::HomeStreet));
    EXPECT_EQ("Corso 2\r\nPiano 3", after.Field(CPerson::BusinessStreet));
}

TEST(PersonPropSheet, GoButtonsOpenTheTypedWebPage)
{
    struct Case {
        const char* label;
        Page page;
        int edit;
        int button;
    };
    const Case cases[] = {
        {"home", kHome, CHomePage::IDC_PERSONAL_WEB_PAGE, CHomePage::IDC_HOME_GO},
        {"business", kBusiness, CBusinessPage::IDC_BUSINESS_WEB_PAGE, CBusinessPage::IDC_BUSINESS_GO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CPersonPropSheet sheet;
        QStringList opened;
        // Stands in for the real opener, so no browser is started and the exact target text can be
        // checked. It is set before the sheet runs.
        sheet.SetLinkOpener([&](const QString& target) {
            opened << target;
            return 42;
        });
        RunSheet(sheet, [&](CPersonPropSheet& s) {
            ShowPage(s, c.page);
            ClickButton(s, c.button);   // empty box: nothing happens
            EXPECT_TRUE(opened.isEmpty());
            // Type is used because of the 'ä'. The blank and the query part are there to show that
            // the text reaches the opener without being encoded or cut.
            Type(Edit(s, c.edit), QStringLiteral("www.example.org/ä b?x=1"));
            ClickButton(s, c.button);
            EXPECT_TRUE(s.isVisible());
            Ok(s);
        });
        // Exactly one entry: the click on the empty box added nothing, and the second click opened
        // its target once.
        EXPECT_EQ(QStringList({"www.example.org/ä b?x=1"}), opened);   // as typed, no "http://"
    }
}

TEST(PersonPropSheet, LabelMnemonicsFocusTheirControls)
{
    struct Mnemonic {
        Page page;
        const char* label;
        int control;
    };
    // The ampersand marks the letter used with Alt. "E-Mail" has none, so for that label only the
    // link to its control is checked.
    const Mnemonic mnemonics[] = {
        {kPersonal, "&First:", 2765}, {kPersonal, "Mi&ddle:", 2769}, {kPersonal, "&Last:", 2766},
        {kPersonal, "Dis&play:", 67}, {kPersonal, "&Nickname:", 2770}, {kPersonal, "E-Mail", 2771},
        {kHome, "Street Add&ress:", 2668}, {kHome, "Cit&y:", 2669}, {kHome, "&State/Province:", 2671},
        {kHome, "&Zip Code:", 2670}, {kHome, "Co&untry:", 2672}, {kHome, "Pho&ne:", 2674},
        {kHome, "Fa&x:", 2675}, {kHome, "Ce&llular:", 2676}, {kHome, "Personal &Web Page:", 2673},
        {kBusiness, "Co&mpany:", 2569}, {kBusiness, "Street Add&ress:", 2571}, {kBusiness, "Cit&y:", 2572},
        {kBusiness, "&State/Province:", 2573}, {kBusiness, "&Zip Code:", 2574}, {kBusiness, "Co&untry:", 2575},
        {kBusiness, "&Job Title:", 2570}, {kBusiness, "&Department:", 2579}, {kBusiness, "&Office:", 2580},
        {kBusiness, "Pho&ne:", 2577}, {kBusiness, "Fa&x:", 2578}, {kBusiness, "P&ager:", 2581},
        {kBusiness, "Business &Web Page:", 2576},
    };
    CPersonPropSheet sheet;
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        // Shortcuts and keyboard focus work only in the active window, so the sheet is made active
        // before keys are sent.
        QApplication::setActiveWindow(&s);
        QWidget* pages[] = {&s.PersonalPage(), &s.HomePage(), &s.BusinessPage()};
        for (const Mnemonic& m : mnemonics) {
            SCOPED_TRACE(m.label);
            ShowPage(s, m.page);
            const QString text = QString::fromUtf8(m.label);
            QLabel* found = nullptr;
            // The search stays within one page because texts such as "Cit&y:" and "Fa&x:" occur on
            // both Home and Business.
            for (QLabel* label : pages[m.page]->findChildren<QLabel*>())
                if (label->text() == text)
                    found = label;
            ASSERT_NE(nullptr, found);
            // The buddy is the control a label hands the focus to when its shortcut is pressed, so
            // it is checked before the key itself.
            ASSERT_NE(nullptr, found->buddy());
            EXPECT_EQ(std::to_string(m.control), found->buddy()->objectName().toStdString());
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (amp < 0)
                continue;
            // Alt and the underlined letter moves the focus to the control.
            s.Buttons()->button(QDialogButtonBox::Ok)->setFocus();
            // The letter follows the ampersand: in "Cit&y:" that is at index 3, so the key is the
            // 'y' at index 4. Capitals as in "&First:" are lowered, since an upper-case letter
            // would stand for Shift as well.
            QTest::keyClick(&s, text.at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
            QWidget* focus = s.focusWidget();
            // An editable combo gives the focus to its inner line edit, which does not carry the
            // control id, so the check steps up to the combo.
            if (focus && qobject_cast<QComboBox*>(focus->parentWidget()))
                focus = focus->parentWidget();
            ASSERT_NE(nullptr, focus);
            EXPECT_EQ(std::to_string(m.control), focus->objectName().toStdString());
        }
        // Alt+N is both "&Nickname:" and "&Notes": pressed again, it goes on to the notes.
        ShowPage(s, kPersonal);
        s.Buttons()->button(QDialogButtonBox::Ok)->setFocus();
        QTest::keyClick(&s, 'n', Qt::AltModifier);
        EXPECT_EQ(QStringLiteral("2770"), s.focusWidget()->objectName());
        QTest::keyClick(&s, 'n', Qt::AltModifier);
        EXPECT_EQ(QStringLiteral("1035"), s.focusWidget()->objectName());
        Cancel(s);
    });
}

TEST(PersonPropSheet, TabOrderFollowsTheFields)
{
    // One row per page, indexed by Page. The order is not numerical: on Home, 2671 comes before
    // 2670.
    const std::vector<std::vector<int>> orders = {
        {2765, 2769, 2766, 67, 2770, 2771, 1035},
        {2668, 2669, 2671, 2670, 2672, 2674, 2675, 2676, 2673, 2677},
        {2569, 2571, 2572, 2573, 2574, 2575, 2570, 2579, 2580, 2577, 2578, 2581, 2576, 2586},
    };
    CPersonPropSheet sheet;
    RunSheet(sheet, [&](CPersonPropSheet& s) {
        QApplication::setActiveWindow(&s);
        for (const Page page : {kPersonal, kHome, kBusiness}) {
            SCOPED_TRACE(page);
            ShowPage(s, page);
            const std::vector<int>& order = orders[page];
            QWidget* first = s.findChild<QWidget*>(QString::number(order.front()));
            first->setFocus(Qt::TabFocusReason);
            for (std::size_t i = 1; i < order.size(); ++i) {
                ASSERT_NE(nullptr, s.focusWidget());
                // Tab goes to whatever has the focus now, so each step starts where the last one
                // ended. The street boxes are multi-line, and Tab must leave them instead of
                // inserting a tab character.
                QTest::keyClick(s.focusWidget(), Qt::Key_Tab);
                QWidget* focus = s.focusWidget();
                // The combo's line edit has the focus on behalf of the combo.
                if (focus && qobject_cast<QComboBox*>(focus->parentWidget()))
                    focus = focus->parentWidget();
                ASSERT_NE(nullptr, focus);
                EXPECT_EQ(std::to_string(order[i]), focus->objectName().toStdString()) << "after " << order[i - 1];
            }
        }
        Cancel(s);
    });
}

TEST(PersonPropSheet, PagesAreNearTheirDialogUnitSize)
{
    CPersonPropSheet sheet;
    const QFontMetrics metrics(sheet.PersonalPage().font());
    // The horizontal base unit is the average width of the 52 letters, rounded to the nearest
    // pixel: an advance of 364 gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
    const int baseX = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    // A dialog unit is a quarter of the base width and an eighth of the font height. Multiplying
    // before dividing keeps the precision: with a base of 6 and a height of 13 this gives 318 * 6
    // / 4 = 477 by 202 * 13 / 8 = 328 pixels, while 6 / 4 taken first would be cut to 1.
    const QSize dlu(318 * baseX / 4, 202 * metrics.height() / 8);
    for (QWidget* page : {static_cast<QWidget*>(&sheet.PersonalPage()), static_cast<QWidget*>(&sheet.HomePage()),
                          static_cast<QWidget*>(&sheet.BusinessPage())}) {
        SCOPED_TRACE(page->objectName().toStdString());
        const QSize hint = page->sizeHint();
        EXPECT_GE(hint.width(), dlu.width());
        EXPECT_GE(hint.height(), dlu.height());
        // The upper limit is a quarter above the target: for 477 by 328 pixels the hint may reach
        // 596 by 410. Measuring in the page's own font keeps the limits valid whatever font is in
        // use.
        EXPECT_LE(hint.width(), dlu.width() * 5 / 4);     // near it, not far beyond
        EXPECT_LE(hint.height(), dlu.height() * 5 / 4);
    }
}
