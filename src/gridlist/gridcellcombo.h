#pragma once
// CGridCellCombo: the in-place combo editor laid over one grid cell: a text area
// (an edit part in the editable kind, a label in the choose-only kind) and a drop
// button that opens a sorted list of the owner's choices under the cell. It reports
// a changed text when it closes and goes on to neighbouring cells as the text
// editor does.

#include "gridlist/gridcellcomboparts.h"
#include "gridlist/grideditorlink.h"
#include "platform/drawcontext.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class CGridListCtrl;

class CGridCellCombo final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridCellCombo)
public:
    CGridCellCombo(CGridListCtrl* grid, int nItem, int nSubItem, const QString& strInitial, QStringList choices,
                   bool bEditable, bool bByMouse);
    ~CGridCellCombo() override;

    // Lays the combo over rc (the grid viewport's coordinates), makes its text area
    // and takes the keyboard; clickGlobal places the edit part's caret.
    void Create(const Rect& rc, std::optional<QPoint> clickGlobal);

    // Shows choice nIndex and makes it current; nothing outside the choices.
    void SelectChoice(int nIndex);
    // The first choice from nStart on that equals pszText exactly (not empty); -1 if none.
    int FindChoiceExact(int nStart, const QString& pszText) const;
    // The first choice from nStart on that starts with pszText, ignoring case; -1 if none.
    int FindChoicePrefix(int nStart, const QString& pszText) const;
    // From the current choice on, then from the first, the first choice that starts
    // with ch (case matters); it becomes current. Its text, or empty when none.
    QString FindChoiceByFirstChar(QChar ch);
    // Reports text (default: the text area's) when it differs from the last
    // reported or initial text; none when cancelled.
    void CommitText(const std::optional<QString>& pszText = std::nullopt);
    // WM_GRIDCELL_SETTEXT from a part: shows text; nIndex >= 0 makes that choice current.
    void SetChoiceText(int nIndex, const QString& text);
    // Commits, closes and asks the grid to go on in direction (gridmove::...).
    void Move(int nDirection);
    // Closes the combo without giving the keyboard anywhere (it has gone elsewhere).
    void Close();
    // Commits, unless cancelled, and closes; nothing once closed.
    void EndEdit();
    bool IsClosed() const { return m_bClosed; }

    // The combo's key filter for Enter, Escape, Tab, the arrows and the first-character
    // search; the editable kind's edit part passes Enter, Escape and Tab here.
    void FilterKey(QKeyEvent* event);
    // F4 or Alt+Down: opens the drop list.
    static bool IsDropKey(const QKeyEvent& key);
    // The drop list closed (picked, escaped or the focus left it).
    void OnDropListClosed();

    // The text shown in the text area.
    QString CurrentText() const;
    Rect ButtonRect() const;
    bool IsDropped() const;
    CGridCellComboList* DropList() const { return m_wndDropList.data(); }
    CGridCellComboEdit* EditPart() const { return m_wndEdit; }
    CGridCellComboLabel* LabelPart() const { return m_wndLabel; }
    const QStringList& Choices() const { return m_pChoices; }
    GridEditorLink& Link() { return m_link; }
    // Whether w is this combo, one of its parts or its drop list.
    bool Owns(const QWidget* w) const;

    std::optional<QFont> m_hFont;
    bool m_bFlatButton = true;
    bool m_bByMouse;
    int m_nCurSel = -1;
    bool m_bEditable;
    int m_cxButton;
    int m_nItem;
    int m_nSubItem;
    QString m_strInitial;
    bool m_bCancelled = false;
    QColor m_crText;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OpenDropList();
    void CloseDropList();
    // Gives the keyboard to the grid; the focus loss that follows closes the combo.
    void ReturnFocusToGrid();
    QRect TextAreaRect() const;

    QStringList m_pChoices;
    QPixmap m_hbmArrow;
    CGridCellComboEdit* m_wndEdit = nullptr;
    CGridCellComboLabel* m_wndLabel = nullptr;
    QPointer<CGridCellComboList> m_wndDropList;
    GridEditorLink m_link;
    bool m_bClosed = false;
};
