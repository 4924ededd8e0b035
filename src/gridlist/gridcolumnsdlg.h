#pragma once
// CGridColumnsDlg: "Customize columns", choosing which columns of a column set are
// shown and in which order.

#include "platform/dialogresult.h"

#include <QDialog>
#include <QSize>

class CGridColumnSet;
class QListWidget;
class QPushButton;
class QWidget;

// Pixels of a dialog-unit size in the dialog font of w (both column dialogs lay out
// their controls in these units).
QSize GridDialogUnitsToPixels(const QWidget& w, int cxDlu, int cyDlu);

class CGridColumnsDlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridColumnsDlg)
public:
    // Resource and control ids; each control carries its id as objectName.
    using enum dialog::Result;
    enum : int {
        IDD = 102,
        IDC_SHOWN = 1009,
        IDC_ADD = 1010,
        IDC_REMOVE = 1011,
        IDC_MOVE_UP = 1012,
        IDC_MOVE_DOWN = 1013,
        IDC_FREE = 1014,
    };

    explicit CGridColumnsDlg(QWidget* parent = nullptr);
    ~CGridColumnsDlg() override;

    // The set the dialog edits (not owned); its shown list changes only on OK.
    void SetColumnSet(CGridColumnSet* pColumnSet) { m_pColumnSet = pColumnSet; }

    // Display name of definition nIndex: the description of an image column when
    // present, else the label; an empty name keeps the column out of both lists.
    static QString DisplayName(const CGridColumnSet& set, int nIndex);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void OnInitDialog();
    void OnFreeSelChange();
    void OnShownSelChange();
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void MoveShownEntry(int nDelta);
    void OnOK();

    CGridColumnSet* m_pColumnSet = nullptr;
    bool m_bInitialized = false;
    QListWidget* m_wndFree = nullptr;
    QListWidget* m_wndShown = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QPushButton* m_btnUp = nullptr;
    QPushButton* m_btnDown = nullptr;
};
