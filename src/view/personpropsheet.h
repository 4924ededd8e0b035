#pragma once
// CPersonPropSheet: the modal "Properties" sheet that edits all 29 fields of a
// contact on its pages Personal, Home and Business; PropertyPage is their base.

#include <QDialog>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <string>

class CBusinessPage;
class CHomePage;
class CPersonalPage;
class CPerson;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// A page of a property sheet: its controls are filled from its members the first
// time it is shown, and read back into them when the sheet ends with OK.
class PropertyPage : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyPage)
public:
    // Opens a web target as typed; the result is the shell's (above 32: opened).
    using LinkOpener = std::function<int(const QString& target)>;
    static LinkOpener DefaultLinkOpener();

    // cxDlu x cyDlu is the page's size in dialog units of its font.
    PropertyPage(const QString& caption, int cxDlu, int cyDlu, QWidget* parent = nullptr);
    ~PropertyPage() override;

    const QString& Caption() const { return m_strCaption; }
    // Whether the controls have been filled (the page has been shown).
    bool IsInitialized() const { return m_bInitialized; }
    // Fills the controls now if that has not happened yet.
    void EnsureInitialized();
    // Members into the controls (false) or back from them (true).
    virtual void DoDataExchange(bool bSaveAndValidate) = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The first showing: the data exchange into the controls; pages extend it.
    virtual void OnInitDialog();
    void showEvent(QShowEvent* event) override;

    QSize DialogUnitsToPixels(int cx, int cy) const;
    // The row that opens every page: icon control iconId (a theme icon, the bundled
    // picture where the theme has none) and the page's explanation.
    QLayout* CreateIntroRow(int iconId, const QString& iconName, const QString& text);
    // Controls named by their id, and a label whose mnemonic focuses buddy.
    QLineEdit* NewEdit(int id);
    static void AllowAnyLength(QLineEdit* edit);
    // A multi-line box where Enter makes a new line and Tab moves on, cyDlu tall.
    QPlainTextEdit* NewMultiLineEdit(int id, int cyDlu, bool bVerticalScrollBar);
    QLabel* NewLabel(const QString& text, QWidget* buddy);
    // A column of "label: field" rows, the labels' mnemonics focusing their fields;
    // labels of multi-line boxes align with the boxes' tops.
    struct FormRow {
        QString label;
        QWidget* field;
    };
    QGridLayout* NewForm(std::initializer_list<FormRow> rows);
    // Tab moves through widgets in the order given.
    void SetTabOrder(std::initializer_list<QWidget*> widgets);

    // One field in one control. Unchanged texts keep their stored bytes.
    static void DDX_Text(bool bSave, QLineEdit* edit, std::string& value);
    static void DDX_Text(bool bSave, QComboBox* combo, std::string& value);
    // Multi-line boxes show LF and store CR LF between lines.
    static void DDX_Text(bool bSave, QPlainTextEdit* edit, std::string& value);

private:
    QString m_strCaption;
    int m_cxDlu;
    int m_cyDlu;
    bool m_bInitialized = false;
};

class CPersonPropSheet final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPersonPropSheet)
public:
    explicit CPersonPropSheet(QWidget* parent = nullptr);
    ~CPersonPropSheet() override;

    // Fill all 29 page members from a contact (before the sheet is shown), and
    // copy them back (after it ended with OK).
    void SetPerson(const CPerson& person);
    void GetPerson(CPerson& person) const;

    // Shows the sheet over parent for person and writes it back on OK; true on OK.
    static bool Edit(QWidget* parent, CPerson& person);

    // The Go buttons open their web page through opener (tests pass a fake).
    void SetLinkOpener(const PropertyPage::LinkOpener& opener);

    CPersonalPage& PersonalPage() const { return *m_pPersonal; }
    CHomePage& HomePage() const { return *m_pHome; }
    CBusinessPage& BusinessPage() const { return *m_pBusiness; }
    QTabWidget* TabWidget() const { return m_pTabs; }
    QDialogButtonBox* Buttons() const { return m_pButtons; }

    // OK: every page that was shown takes its controls back into its members.
    void accept() override;

protected:
    // The sheet opens with the first field of its page focused, OK as the default button.
    void showEvent(QShowEvent* event) override;

private:
    void AddPage(PropertyPage* page);

    QTabWidget* m_pTabs;
    QDialogButtonBox* m_pButtons;
    CPersonalPage* m_pPersonal;
    CHomePage* m_pHome;
    CBusinessPage* m_pBusiness;
};
