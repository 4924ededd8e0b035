/*
 * Builds the page for a contact's company, address, job and business numbers, and moves its values
 * in two stages. FromPerson and ToPerson copy between a CPerson and the string members, while
 * DoDataExchange copies between those members and the edit controls in the direction bSave
 * selects. ToPerson therefore writes what the last exchange left in the members, not text still
 * sitting in a control. OnGo bypasses the members and reads the web page control itself.
 */
#include "view/businesspage.h"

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

CBusinessPage::CBusinessPage(QWidget* parent)
    : PropertyPage(tr("Business"), 318, 202, parent), m_fnOpenLink(DefaultLinkOpener())
{
    // The page and its Go button carry their resource number in decimal as object name, so
    // findChild can locate them by id.
    setObjectName(QString::number(IDD_BUSINESS));

    // The controls come before any layout, because the forms, the web page label and the tab order
    // below all take these pointers.
    m_editCompany = NewEdit(IDC_COMPANY);
    m_editStreet = NewMultiLineEdit(IDC_BUSINESS_STREET, kStreetHeightDlu, true);
    m_editCity = NewEdit(IDC_BUSINESS_CITY);
    m_editState = NewEdit(IDC_BUSINESS_STATE);
    m_editPostalCode = NewEdit(IDC_BUSINESS_POSTAL_CODE);
    m_editCountry = NewEdit(IDC_BUSINESS_COUNTRY);
    m_editJobTitle = NewEdit(IDC_JOB_TITLE);
    m_editDepartment = NewEdit(IDC_DEPARTMENT);
    m_editOffice = NewEdit(IDC_OFFICE_LOCATION);
    m_editPhone = NewEdit(IDC_BUSINESS_PHONE);
    m_editFax = NewEdit(IDC_BUSINESS_FAX);
    m_editPager = NewEdit(IDC_PAGER);
    m_editWebPage = NewEdit(IDC_BUSINESS_WEB_PAGE);
    m_btnGo = new QPushButton(tr("&Go"), this);
    m_btnGo->setObjectName(QString::number(IDC_BUSINESS_GO));
    // Inside a QDialog a push button is auto-default, and Enter in a text field could then press
    // Go and open the link.
    m_btnGo->setAutoDefault(false);

    // Company and address on the left, job and numbers on the right, the web
    // page across the bottom.
    QGridLayout* address = NewForm({{tr("Co&mpany:"), m_editCompany},
                                    {tr("Street Add&ress:"), m_editStreet},
                                    {tr("Cit&y:"), m_editCity},
                                    {tr("&State/Province:"), m_editState},
                                    {tr("&Zip Code:"), m_editPostalCode},
                                    {tr("Co&untry:"), m_editCountry}});
    // The letter after & is the Alt shortcut. The letters on this page, including those of the web
    // page label and Go, are all different; a new label needs an unused one, since a repeated
    // letter makes the shortcut ambiguous.
    QGridLayout* job = NewForm({{tr("&Job Title:"), m_editJobTitle},
                                {tr("&Department:"), m_editDepartment},
                                {tr("&Office:"), m_editOffice},
                                {tr("Pho&ne:"), m_editPhone},
                                {tr("Fa&x:"), m_editFax},
                                {tr("P&ager:"), m_editPager}});

    auto* columns = new QHBoxLayout;
    // The stretch factors 3 and 2 share out the width: of 500 pixels beside the gap, about 300 go
    // to the address and 200 to the job column, as far as minimum widths allow.
    columns->addLayout(address, 3);
    columns->addSpacing(DialogUnitsToPixels(10, 0).width());
    columns->addLayout(job, 2);

    auto* web = new QHBoxLayout;
    web->addWidget(NewLabel(tr("Business &Web Page:"), m_editWebPage));
    // Only the edit has a stretch factor, so it takes the spare width while the label and button
    // keep their natural size.
    web->addWidget(m_editWebPage, 1);
    web->addWidget(m_btnGo);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(CreateIntroRow(IDI_BUSINESS, QStringLiteral("x-office-address-book"),
                                     tr("Enter business-related information about this contact here.")));
    // Spare height goes to the two columns, which keeps the web page row at the bottom.
    layout->addLayout(columns, 1);
    layout->addLayout(web);

    // The order runs down each column, not across the rows: Country is followed by Job Title. A
    // new field has to be added here as well.
    SetTabOrder({m_editCompany, m_editStreet, m_editCity, m_editState, m_editPostalCode, m_editCountry,
                 m_editJobTitle, m_editDepartment, m_editOffice, m_editPhone, m_editFax, m_editPager,
                 m_editWebPage, m_btnGo});

    connect(m_btnGo, &QPushButton::clicked, this, &CBusinessPage::OnGo);
}

CBusinessPage::~CBusinessPage() = default;

// Fills the string members only; the controls show the values after a DoDataExchange towards them.
void CBusinessPage::FromPerson(const CPerson& person)
{
    m_strCompany = person.Field(CPerson::Company);
    m_strBusinessStreet = person.Field(CPerson::BusinessStreet);
    m_strBusinessCity = person.Field(CPerson::BusinessCity);
    m_strBusinessState = person.Field(CPerson::BusinessState);
    m_strBusinessPostalCode = person.Field(CPerson::BusinessPostalCode);
    m_strBusinessCountry = person.Field(CPerson::BusinessCountry);
    m_strJobTitle = person.Field(CPerson::JobTitle);
    m_strDepartment = person.Field(CPerson::Department);
    m_strOfficeLocation = person.Field(CPerson::OfficeLocation);
    m_strBusinessPhone = person.Field(CPerson::BusinessPhone);
    m_strBusinessFax = person.Field(CPerson::BusinessFax);
    m_strPager = person.Field(CPerson::Pager);
    m_strBusinessWebPage = person.Field(CPerson::BusinessWebPage);
}

// Writes all thirteen fields back, changed or not, so the members must have been filled by
// FromPerson first, or existing values would be overwritten with empty ones.
void CBusinessPage::ToPerson(CPerson& person) const
{
    person.SetField(CPerson::Company, m_strCompany);
    person.SetField(CPerson::BusinessStreet, m_strBusinessStreet);
    person.SetField(CPerson::BusinessCity, m_strBusinessCity);
    person.SetField(CPerson::BusinessState, m_strBusinessState);
    person.SetField(CPerson::BusinessPostalCode, m_strBusinessPostalCode);
    person.SetField(CPerson::BusinessCountry, m_strBusinessCountry);
    person.SetField(CPerson::JobTitle, m_strJobTitle);
    person.SetField(CPerson::Department, m_strDepartment);
    person.SetField(CPerson::OfficeLocation, m_strOfficeLocation);
    person.SetField(CPerson::BusinessPhone, m_strBusinessPhone);
    person.SetField(CPerson::BusinessFax, m_strBusinessFax);
    person.SetField(CPerson::Pager, m_strPager);
    person.SetField(CPerson::BusinessWebPage, m_strBusinessWebPage);
}

// Each control is paired with the same member that FromPerson and ToPerson use for that field. A
// field missing from one of the three functions would not show up or would lose its edit.
void CBusinessPage::DoDataExchange(bool bSave)
{
    DDX_Text(bSave, m_editCompany, m_strCompany);
    DDX_Text(bSave, m_editStreet, m_strBusinessStreet);
    DDX_Text(bSave, m_editCity, m_strBusinessCity);
    DDX_Text(bSave, m_editState, m_strBusinessState);
    DDX_Text(bSave, m_editPostalCode, m_strBusinessPostalCode);
    DDX_Text(bSave, m_editCountry, m_strBusinessCountry);
    DDX_Text(bSave, m_editJobTitle, m_strJobTitle);
    DDX_Text(bSave, m_editDepartment, m_strDepartment);
    DDX_Text(bSave, m_editOffice, m_strOfficeLocation);
    DDX_Text(bSave, m_editPhone, m_strBusinessPhone);
    DDX_Text(bSave, m_editFax, m_strBusinessFax);
    DDX_Text(bSave, m_editPager, m_strPager);
    DDX_Text(bSave, m_editWebPage, m_strBusinessWebPage);
}

void CBusinessPage::OnGo()
{
    // Opened as typed: no scheme is put in front; the result is not shown.
    const QString target = m_editWebPage->text();
    // The text comes from the control, so an address just typed opens without an exchange first.
    // With an empty box or no opener set, the click does nothing.
    if (!target.isEmpty() && m_fnOpenLink)
        m_fnOpenLink(target);
}
