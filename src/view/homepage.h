/*
 * Keeps nine home fields as strings between a contact and the page's controls. To show a contact,
 * call FromPerson and then DoDataExchange(false); to take the input back, call
 * DoDataExchange(true) and then ToPerson.
 */
#pragma once
// CHomePage: the "Home" page: home address, numbers and personal web page, which
// its Go button opens.

#include "view/personpropsheet.h"

#include <string>

class CPerson;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CHomePage final : public PropertyPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CHomePage)
public:
    // Control ids, also the controls' object names.
    static constexpr int IDI_HOME = 1916;
    // The ids have to stay distinct, since a lookup by object name depends on them. They follow
    // the order of the string members, with the postal code before the state, not the order on the
    // screen.
    static constexpr int IDC_HOME_STREET = 2668;
    static constexpr int IDC_HOME_CITY = 2669;
    static constexpr int IDC_HOME_POSTAL_CODE = 2670;
    static constexpr int IDC_HOME_STATE = 2671;
    static constexpr int IDC_HOME_COUNTRY = 2672;
    static constexpr int IDC_PERSONAL_WEB_PAGE = 2673;
    static constexpr int IDC_HOME_PHONE = 2674;
    static constexpr int IDC_HOME_FAX = 2675;
    static constexpr int IDC_CELLULAR = 2676;
    static constexpr int IDC_HOME_GO = 2677;

    explicit CHomePage(QWidget* parent = nullptr);
    ~CHomePage() override;

    void FromPerson(const CPerson& person);
    void ToPerson(CPerson& person) const;
    // Replaces the opener set by the constructor, for instance to catch the address instead of
    // opening it.
    void SetLinkOpener(LinkOpener opener) { m_fnOpenLink = std::move(opener); }

    void DoDataExchange(bool bSaveAndValidate) override;

    // Byte strings in the form the contact stores them; the conversion to and from the controls'
    // text belongs to DoDataExchange.
    std::string m_strHomeStreet;
    std::string m_strHomeCity;
    std::string m_strHomePostalCode;
    std::string m_strHomeState;
    std::string m_strHomeCountry;
    std::string m_strHomePhone;
    std::string m_strHomeFax;
    std::string m_strCellular;
    std::string m_strPersonalWebPage;

private:
    void OnGo();   // BN_CLICKED of 2677

    // Plain pointers: the controls are child widgets of the page, and Qt deletes them with it.
    QPlainTextEdit* m_editStreet;
    QLineEdit* m_editCity;
    QLineEdit* m_editState;
    QLineEdit* m_editPostalCode;
    QLineEdit* m_editCountry;
    QLineEdit* m_editPhone;
    QLineEdit* m_editFax;
    QLineEdit* m_editCellular;
    QLineEdit* m_editWebPage;
    QPushButton* m_btnGo;
    LinkOpener m_fnOpenLink;
};
