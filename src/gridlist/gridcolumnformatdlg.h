#pragma once
// CGridColumnFormatDlg: "Column format", editing label, second label, width,
// alignment and sort format of the shown columns on a copy of a column set.

#include "platform/dialogresult.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

class CGridColumnSet;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CGridColumnFormatDlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridColumnFormatDlg)
public:
    // Resource and control ids; each control carries its id as objectName.
    using enum dialog::Result;
    enum : int {
        IDD = 103,
        IDC_FIELDS = 1009,
        IDC_FORMAT = 1015,
        IDC_LABEL = 1016,
        IDC_LABEL2 = 1017,
        IDC_WIDTH = 1018,
        IDC_ALIGN_RIGHT = 1019,
        IDC_ALIGN_CENTER = 1020,
        IDC_ALIGN_LEFT = 1021,
        IDC_EDITOR_KIND = 1022,
    };
    static constexpr int kMaxWidthChars = 1024;

    explicit CGridColumnFormatDlg(QWidget* parent = nullptr);
    ~CGridColumnFormatDlg() override;

    // The set the dialog edits (not owned); it receives the edited definitions on OK.
    void SetColumnSet(CGridColumnSet* pColumnSet) { m_pColumnSet = pColumnSet; }

    // The average character width w of the dialog font: the sample's width / 26.
    int AverageCharWidth() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void CreateControls();
    void OnInitDialog();
    void ShowDefinition(int nDef);
    void ShowFormatChoices(bool bImage, std::uint32_t dwData);
    // Moves the dialog data between members and controls; reading validates the width.
    bool UpdateData(bool bSaveAndValidate);
    int SelectedDefinition() const;
    void OnSelChange();
    void OnAlignClicked(int nAlign);
    void OnFormatKillFocus();
    void OnLabelKillFocus();
    void OnLabel2KillFocus();
    bool OnWidthKillFocus();
    // Runs the focus-out edit of field; false when it refused an invalid width.
    bool CommitField(QObject* field);
    void OnOK();

    CGridColumnSet* m_pColumnSet = nullptr;
    std::unique_ptr<CGridColumnSet> m_pWorkSet;
    bool m_bInitialized = false;
    bool m_bInFieldEdit = false;   // a field's edit is running (it may show a message box)
    bool m_bEnded = false;

    // Dialog data.
    QString m_strLabel, m_strLabel2, m_strEditorKind;
    int m_nWidthChars = 0;

    QListWidget* m_wndFields = nullptr;
    QComboBox* m_wndFormat = nullptr;
    QLabel* m_wndEditorKind = nullptr;
    QLineEdit* m_wndLabel = nullptr;
    QLineEdit* m_wndLabel2 = nullptr;
    QLineEdit* m_wndWidth = nullptr;
    QButtonGroup* m_alignGroup = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
