/*
 * Moves a contact's home details between the record and the controls in two stages. FromPerson
 * copies the record into the m_str members, and DoDataExchange then carries these to or from the
 * edit fields. ToPerson writes what the last saving exchange left in the members, not what is on
 * the screen, so that exchange has to run before it. The Go button stands outside this path and
 * reads its edit field directly.
 */
#include "view/homepage.h"

#include "model/person.h"
#include "res/resource.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kStreetHeightDlu = 28;

} // namespace

// The default opener is in place from the start, so Go works without a call of SetLinkOpener.
CHomePage::CHomePage(QWidget* parent)
    : PropertyPage(tr("Home"), 318, 202, parent), m_fnOpenLink(DefaultLinkOpener())
{
    // The object name is the decimal text of the resource id, so findChild can look the page up by
    // number.
    setObjectName(QString::number(IDD_HOME));

    m_editStreet = NewMultiLineEdit(IDC_HOME_STREET, kStreetHeightDlu, false);
    m_editCity = NewEdit(IDC_HOME_CITY);
    m_editState = NewEdit(IDC_HOME_STATE);
    m_editPostalCode = NewEdit(IDC_HOME_POSTAL_CODE);
    m_editCountry = NewEdit(IDC_HOME_COUNTRY);
    m_editPhone = NewEdit(IDC_HOME_PHONE);
    m_editFax = NewEdit(IDC_HOME_FAX);
    m_editCellular = NewEdit(IDC_CELLULAR);
    m_editWebPage = NewEdit(IDC_PERSONAL_WEB_PAGE);
    // This button is made by hand, without the helper that makes the edits, so its id has to be
    // set as its object name here.
    m_btnGo = new QPushButton(tr("&Go"), this);
    m_btnGo->setObjectName(QString::number(IDC_HOME_GO));
    // In a QDialog a push button is an auto-default one unless told otherwise, and Enter could
    // then open the link instead of confirming the dialog.
    m_btnGo->setAutoDefault(false);

    // Address on the left, numbers on the right, the web page across the bottom.
    QGridLayout* address = NewForm({{tr("Street Add&ress:"), m_editStreet},
                                    {tr("Cit&y:"), m_editCity},
                                    {tr("&State/Province:"), m_editState},
                                    {tr("&Zip Code:"), m_editPostalCode},
                                    {tr("Co&untry:"), m_editCountry}});
    // The letters marked with & differ over the whole page, the web row and Go included. A
    // repeated letter would make Alt plus that letter step between the controls that share it.
    QGridLayout* numbers = NewForm({{tr("Pho&ne:"), m_editPhone},
                                    {tr("Fa&x:"), m_editFax},
                                    {tr("Ce&llular:"), m_editCellular}});

    // The stretch factors share the width left beside the gap as 3 to 2: of 500 free pixels the
    // address gets 300 and the numbers 200, as far as the minimum sizes allow.
    auto* columns = new QHBoxLayout;
    columns->addLayout(address, 3);
    columns->addSpacing(DialogUnitsToPixels(10, 0).width());
    columns->addLayout(numbers, 2);

    auto* web = new QHBoxLayout;
    web->addWidget(NewLabel(tr("Personal &Web Page:"), m_editWebPage));
    web->addWidget(m_editWebPage, 1);
    web->addWidget(m_btnGo);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(CreateIntroRow(IDI_HOME, QStringLiteral("go-home"),
                                     tr("Enter home-related information about this contact here.")));
    // Only this row stretches, so extra height goes to the fields and the web row stays at the
    // bottom.
    layout->addLayout(columns, 1);
    layout->addLayout(web);

    // Tab runs down the address, then the numbers, then the web row. A new control has to be
    // entered here at its place on the page.
    SetTabOrder({m_editStreet, m_editCity, m_editState, m_editPostalCode, m_editCountry, m_editPhone,
                 m_editFax, m_editCellular, m_editWebPage, m_btnGo});

    connect(m_btnGo, &QPushButton::clicked, this, &CHomePage::OnGo);
}

CHomePage::~CHomePage() = default;

// Fills only the members; the controls keep their old text until DoDataExchange(false) runs.
void CHomePage::FromPerson(const CPerson& person)
{
    m_strHomeStreet = person.Field(CPerson::HomeStreet);
    m_strHomeCity = person.Field(CPerson::HomeCity);
    m_strHomePostalCode = person.Field(CPerson::HomePostalCode);
    m_strHomeState = person.Field(CPerson::HomeState);
    m_strHomeCountry = person.Field(CPerson::HomeCountry);
    m_strHomePhone = person.Field(CPerson::HomePhone);
    m_strHomeFax = person.Field(CPerson::HomeFax);
    m_strCellular = person.Field(CPerson::Cellular);
    m_strPersonalWebPage = person.Field(CPerson::PersonalWebPage);
}

// Sets the nine home fields whether or not they were changed, and no other field of the contact.
void CHomePage::ToPerson(CPerson& person) const
{
    person.SetField(CPerson::HomeStreet, m_strHomeStreet);
    person.SetField(CPerson::HomeCity, m_strHomeCity);
    person.SetField(CPerson::HomePostalCode, m_strHomePostalCode);
    person.SetField(CPerson::HomeState, m_strHomeState);
    person.SetField(CPerson::HomeCountry, m_strHomeCountry);
    person.SetField(CPerson::HomePhone, m_strHomePhone);
    person.SetField(CPerson::HomeFax, m_strHomeFax);
    person.SetField(CPerson::Cellular, m_strCellular);
    person.SetField(CPerson::PersonalWebPage, m_strPersonalWebPage);
}

// The same list serves both directions, with bSave choosing which. A new field needs a line here,
// in FromPerson and in ToPerson; left out here, it would never take what the user typed.
void CHomePage::DoDataExchange(bool bSave)
{
    DDX_Text(bSave, m_editStreet, m_strHomeStreet);
    DDX_Text(bSave, m_editCity, m_strHomeCity);
    DDX_Text(bSave, m_editPostalCode, m_strHomePostalCode);
    DDX_Text(bSave, m_editState, m_strHomeState);
    DDX_Text(bSave, m_editCountry, m_strHomeCountry);
    DDX_Text(bSave, m_editPhone, m_strHomePhone);
    DDX_Text(bSave, m_editFax, m_strHomeFax);
    DDX_Text(bSave, m_editCellular, m_strCellular);
    DDX_Text(bSave, m_editWebPage, m_strPersonalWebPage);
}

void CHomePage::OnGo()
{
    // Opened as typed: no scheme is put in front; the result is not shown.
    const QString target = m_editWebPage->text();
    // SetLinkOpener stores whatever it is given, so an empty opener is possible and makes Go do
    // nothing.
    if (!target.isEmpty() && m_fnOpenLink)
        m_fnOpenLink(target);
}
