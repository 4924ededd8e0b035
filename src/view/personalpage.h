#pragma once
// CPersonalPage: the "Personal" page: name parts, the display name it proposes
// from them, nickname, e-mail address and notes.

#include "view/personpropsheet.h"

#include <string>

class CDisplayNameCombo;
class CPerson;
class QLineEdit;
class QPlainTextEdit;

class CPersonalPage final : public PropertyPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPersonalPage)
public:
    // Control ids, also the controls' object names.
    static constexpr int IDI_PERSONAL = 1915;
    static constexpr int IDC_FIRST_NAME = 2765;
    static constexpr int IDC_MIDDLE_NAME = 2769;
    static constexpr int IDC_LAST_NAME = 2766;
    static constexpr int IDC_DISPLAY_NAME = 67;
    static constexpr int IDC_NICKNAME = 2770;
    static constexpr int IDC_EMAIL = 2771;
    static constexpr int IDC_NOTES = 1035;

    explicit CPersonalPage(QWidget* parent = nullptr);
    ~CPersonalPage() override;

    void FromPerson(const CPerson& person);
    void ToPerson(CPerson& person) const;

    void DoDataExchange(bool bSaveAndValidate) override;

    // While set, every change of a name part rewrites the display name.
    bool IsAutoCompose() const { return m_bAutoCompose; }
    // First, " Middle" when not empty, " Last" when not empty, nothing trimmed.
    QString ComposeName() const;

    std::string m_strFirstName;
    std::string m_strMiddleName;
    std::string m_strLastName;
    std::string m_strName;
    std::string m_strNickname;
    std::string m_strEmail;
    std::string m_strNotes;

protected:
    void OnInitDialog() override;

private:
    void OnChangeNamePart();       // EN_CHANGE of 2765, 2769, 2766
    void OnEditChangeName();       // CBN_EDITCHANGE of 67
    void OnDropDownName();         // CBN_DROPDOWN of 67

    QLineEdit* m_editFirst;
    QLineEdit* m_editMiddle;
    QLineEdit* m_editLast;
    CDisplayNameCombo* m_comboName;
    QLineEdit* m_editNickname;
    QLineEdit* m_editEmail;
    QPlainTextEdit* m_editNotes;
    bool m_bAutoCompose = false;
};
