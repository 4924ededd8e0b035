/*
 * Declares a property page that holds a contact's business details twice, as public strings and as
 * private edit controls. FromPerson reads a const contact and may change the page. ToPerson is
 * const on the page and changes the contact, so it cannot itself call DoDataExchange, which is not
 * const.
 */
#pragma once
// CBusinessPage: the "Business" page: company, business address, job, numbers
// and business web page, which its Go button opens.

#include "view/personpropsheet.h"

#include <string>

// Forward declarations are enough here, because these types appear only as pointers and
// references.
class CPerson;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CBusinessPage final : public PropertyPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CBusinessPage)
public:
    // Control ids, also the controls' object names.
    static constexpr int IDI_BUSINESS = 1917;
    static constexpr int IDC_COMPANY = 2569;
    static constexpr int IDC_JOB_TITLE = 2570;
    static constexpr int IDC_BUSINESS_STREET = 2571;
    static constexpr int IDC_BUSINESS_CITY = 2572;
    static constexpr int IDC_BUSINESS_STATE = 2573;
    static constexpr int IDC_BUSINESS_POSTAL_CODE = 2574;
    static constexpr int IDC_BUSINESS_COUNTRY = 2575;
    static constexpr int IDC_BUSINESS_WEB_PAGE = 2576;
    static constexpr int IDC_BUSINESS_PHONE = 2577;
    static constexpr int IDC_BUSINESS_FAX = 2578;
    static constexpr int IDC_DEPARTMENT = 2579;
    static constexpr int IDC_OFFICE_LOCATION = 2580;
    static constexpr int IDC_PAGER = 2581;
    static constexpr int IDC_BUSINESS_GO = 2586;

    explicit CBusinessPage(QWidget* parent = nullptr);
    ~CBusinessPage() override;

    void FromPerson(const CPerson& person);
    void ToPerson(CPerson& person) const;
    // The opener is taken by value and moved in, replacing the one held before.
    void SetLinkOpener(LinkOpener opener) { m_fnOpenLink = std::move(opener); }

    void DoDataExchange(bool bSaveAndValidate) override;

    std::string m_strCompany;
    std::string m_strBusinessStreet;
    std::string m_strBusinessCity;
    std::string m_strBusinessState;
    std::string m_strBusinessPostalCode;
    std::string m_strBusinessCountry;
    std::string m_strJobTitle;
    std::string m_strDepartment;
    std::string m_strOfficeLocation;
    std::string m_strBusinessPhone;
    std::string m_strBusinessFax;
    std::string m_strPager;
    std::string m_strBusinessWebPage;

private:
    void OnGo();   // BN_CLICKED of 2586

    // None of these pointers has an initializer, so the constructor must set each one before
    // anything reads it.
    QLineEdit* m_editCompany;
    // The street is the one multi-line control: its text can hold line breaks, and it is read with
    // toPlainText() where a QLineEdit has text().
    QPlainTextEdit* m_editStreet;
    QLineEdit* m_editCity;
    QLineEdit* m_editState;
    QLineEdit* m_editPostalCode;
    QLineEdit* m_editCountry;
    QLineEdit* m_editJobTitle;
    QLineEdit* m_editDepartment;
    QLineEdit* m_editOffice;
    QLineEdit* m_editPhone;
    QLineEdit* m_editFax;
    QLineEdit* m_editPager;
    QLineEdit* m_editWebPage;
    QPushButton* m_btnGo;
    LinkOpener m_fnOpenLink;
};
