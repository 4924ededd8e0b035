/*
 * Edits a contact's name parts, display name, nickname, e-mail address and notes on one tab page.
 * Texts travel in two hops: FromPerson and ToPerson copy between the contact and the page's string
 * members, DoDataExchange between those members and the controls. So FromPerson must run before
 * the page is first shown, and ToPerson after the controls have been read back. While
 * m_bAutoCompose is set, each change of a name part rewrites the display name; typing a display
 * name clears it. Opening the name combo rebuilds its list of proposals from the current texts.
 */
#include "view/personalpage.h"

#include "model/person.h"
#include "res/resource.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <functional>

// The display-name combo: editable, unsorted, and telling the page the moment its
// list is about to open, so the page can rebuild the choices first.
class CDisplayNameCombo final : public QComboBox {
public:
    // Being editable gives the combo the line edit that the page connects to. NoInsert keeps Enter
    // from adding the typed text to the list, which OnDropDownName alone fills.
    explicit CDisplayNameCombo(QWidget* parent) : QComboBox(parent)
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
    Q_DISABLE_COPY_MOVE(CDisplayNameCombo)

    std::function<void()> m_onDropDown;

    void showPopup() override
    {
        // The callback changes the items, so it has to finish before the base class lays out and
        // opens the list. Calling an empty std::function would throw, hence the test.
        if (m_onDropDown)
            m_onDropDown();
        QComboBox::showPopup();
    }
};

// The fields are created before the layouts because each label needs its buddy to exist. The group
// layouts later move the controls from the page into their group boxes.
CPersonalPage::CPersonalPage(QWidget* parent) : PropertyPage(tr("Personal"), 318, 202, parent)
{
    setObjectName(QString::number(IDD_PERSONAL));

    auto* nameGroup = new QGroupBox(tr("Name"), this);
    m_editFirst = NewEdit(IDC_FIRST_NAME);
    m_editMiddle = NewEdit(IDC_MIDDLE_NAME);
    m_editLast = NewEdit(IDC_LAST_NAME);
    m_comboName = new CDisplayNameCombo(this);
    m_comboName->setObjectName(QString::number(IDC_DISPLAY_NAME));
    // The combo makes its own line edit, which does not pass through NewEdit, so the length limit
    // is lifted here.
    AllowAnyLength(m_comboName->lineEdit());
    m_editNickname = NewEdit(IDC_NICKNAME);
    m_editEmail = NewEdit(IDC_EMAIL);
    auto* notesGroup = new QGroupBox(this);
    // Height 0 means no fixed height: the box takes the space that the stretch factor of its group
    // leaves over.
    m_editNotes = NewMultiLineEdit(IDC_NOTES, 0, false);
    m_editNotes->setAccessibleName(tr("Notes"));  // named by its group's title, which is no buddy

    auto* names = new QGridLayout(nameGroup);
    names->addWidget(NewLabel(tr("&First:"), m_editFirst), 0, 0);
    names->addWidget(m_editFirst, 0, 1);
    names->addWidget(NewLabel(tr("Mi&ddle:"), m_editMiddle), 0, 2);
    names->addWidget(m_editMiddle, 0, 3);
    names->addWidget(NewLabel(tr("&Last:"), m_editLast), 0, 4);
    names->addWidget(m_editLast, 0, 5);
    names->addWidget(NewLabel(tr("Dis&play:"), m_comboName), 1, 0);
    names->addWidget(m_comboName, 1, 1, 1, 3);
    names->addWidget(NewLabel(tr("&Nickname:"), m_editNickname), 1, 4);
    names->addWidget(m_editNickname, 1, 5);
    for (const int column : {1, 3, 5})
        names->setColumnStretch(column, 1);

    auto* email = new QHBoxLayout;
    email->addWidget(NewLabel(tr("E-Mail"), m_editEmail));
    email->addWidget(m_editEmail, 1);

    auto* notes = new QVBoxLayout(notesGroup);
    notes->addWidget(m_editNotes);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(CreateIntroRow(IDI_PERSONAL, QStringLiteral("user-identity"),
                                     tr("Enter personal information about this contact here.")));
    layout->addWidget(nameGroup);
    layout->addLayout(email);
    layout->addWidget(notesGroup, 1);
    // "&Nickname:" and "&Notes" share Alt+N; registered after the label, the group
    // comes second, so the key visits the two in tab order.
    notesGroup->setTitle(tr("&Notes"));

    SetTabOrder({m_editFirst, m_editMiddle, m_editLast, m_comboName, m_editNickname, m_editEmail, m_editNotes});

    // textChanged also fires when the program fills the fields, so OnChangeNamePart runs during
    // the data exchange too and relies on m_bAutoCompose to know whether to act.
    for (QLineEdit* part : {m_editFirst, m_editMiddle, m_editLast})
        connect(part, &QLineEdit::textChanged, this, &CPersonalPage::OnChangeNamePart);
    // textEdited is the user typing; the page's own setEditText does not emit it.
    connect(m_comboName->lineEdit(), &QLineEdit::textEdited, this, &CPersonalPage::OnEditChangeName);
    m_comboName->m_onDropDown = [this] { OnDropDownName(); };
}

CPersonalPage::~CPersonalPage() = default;

void CPersonalPage::FromPerson(const CPerson& person)
{
    m_strFirstName = person.Field(CPerson::FirstName);
    m_strMiddleName = person.Field(CPerson::MiddleName);
    m_strLastName = person.Field(CPerson::LastName);
    m_strName = person.Field(CPerson::Name);
    m_strNickname = person.Field(CPerson::Nickname);
    m_strEmail = person.Field(CPerson::Email);
    m_strNotes = person.Field(CPerson::Notes);
}

// Writes the members, not the controls: edits arrive here only after DoDataExchange(true). A page
// that was not shown hands back the texts FromPerson loaded.
void CPersonalPage::ToPerson(CPerson& person) const
{
    person.SetField(CPerson::FirstName, m_strFirstName);
    person.SetField(CPerson::MiddleName, m_strMiddleName);
    person.SetField(CPerson::LastName, m_strLastName);
    person.SetField(CPerson::Name, m_strName);
    person.SetField(CPerson::Nickname, m_strNickname);
    person.SetField(CPerson::Email, m_strEmail);
    person.SetField(CPerson::Notes, m_strNotes);
}

void CPersonalPage::DoDataExchange(bool bSave)
{
    DDX_Text(bSave, m_editFirst, m_strFirstName);
    DDX_Text(bSave, m_editMiddle, m_strMiddleName);
    DDX_Text(bSave, m_editLast, m_strLastName);
    // The display name follows the three name parts on purpose: if filling them composes a name,
    // the stored one set here still wins.
    DDX_Text(bSave, m_comboName, m_strName);
    DDX_Text(bSave, m_editNickname, m_strNickname);
    DDX_Text(bSave, m_editEmail, m_strEmail);
    DDX_Text(bSave, m_editNotes, m_strNotes);
}

void CPersonalPage::OnInitDialog()
{
    // The base class fills the controls while m_bAutoCompose is still false, so the stored display
    // name is not overwritten. With first name "Ann", the name "Ann Lee" then turns composing on
    // and "Lee, Ann" leaves it off; an empty first name matches every display name.
    PropertyPage::OnInitDialog();
    // Compose while the display name is empty or still starts with the first name.
    m_bAutoCompose = m_strName.empty() || m_strName.compare(0, m_strFirstName.size(), m_strFirstName) == 0;
}

// Reads the controls rather than the members, which are stale while the user types. "Ann", an
// empty middle name and "Lee" give "Ann Lee" with a single space.
QString CPersonalPage::ComposeName() const
{
    QString name = m_editFirst->text();
    if (!m_editMiddle->text().isEmpty())
        name += QLatin1Char(' ') + m_editMiddle->text();
    if (!m_editLast->text().isEmpty())
        name += QLatin1Char(' ') + m_editLast->text();
    return name;
}

void CPersonalPage::OnChangeNamePart()
{
    if (m_bAutoCompose)
        m_comboName->setEditText(ComposeName());
}

// Typing ends composing for as long as the page lives, even if the field is emptied again:
// OnInitDialog, which can set the flag, runs once.
void CPersonalPage::OnEditChangeName()
{
    m_bAutoCompose = false;
}

void CPersonalPage::OnDropDownName()
{
    // Taken first, because clearing and refilling the combo changes its edit text.
    const QString current = m_comboName->currentText();
    m_comboName->clear();
    // A name the user typed stays available as the first entry. With "A. Lee" typed, parts Ann and
    // Lee and nickname Annie, the list is "A. Lee", "Ann Lee", "Annie".
    if (!m_bAutoCompose)
        m_comboName->addItem(current);
    m_comboName->addItem(ComposeName());
    if (!m_editNickname->text().isEmpty())
        m_comboName->addItem(m_editNickname->text());
    // Adding the first item selects it; the text stays what it was, with its
    // entry highlighted when the list holds it.
    m_comboName->setCurrentIndex(m_comboName->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Has to come last: selecting an entry writes its text into the field, and index -1, when
    // findText has no match, empties it.
    m_comboName->setEditText(current);
}
