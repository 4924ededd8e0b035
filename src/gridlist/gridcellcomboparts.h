#pragma once
// The parts of CGridCellCombo: the edit part of the editable kind (completes typed
// text from the choices), the label of the choose-only kind, and the drop list.

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

class CGridCellCombo;

class CGridCellComboEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridCellComboEdit)
public:
    explicit CGridCellComboEdit(CGridCellCombo* combo);
    ~CGridCellComboEdit() override;

    bool m_bByMouse = false;
    CGridCellCombo* m_pCombo;
    QString m_strLast;
    bool m_bSkipComplete = false;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Completes the typed text to the first choice it begins, the rest selected.
    void Complete();
};

class CGridCellComboLabel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridCellComboLabel)
public:
    explicit CGridCellComboLabel(CGridCellCombo* combo);
    ~CGridCellComboLabel() override;

    void SetText(const QString& text);
    const QString& Text() const { return m_strText; }

    CGridCellCombo* m_pCombo;
    QColor m_crText;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strText;
};

// The drop list: the choices sorted as text ignoring case, each remembering its
// place among the owner's choices.
class CGridCellComboList final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridCellComboList)
public:
    CGridCellComboList(CGridCellCombo* combo, QWidget* parent);
    ~CGridCellComboList() override;

    // Adds the choices in sorted order.
    void AddChoices(const QStringList& choices);
    // Selects the first entry equal to text ignoring case; none when there is none.
    void SelectText(const QString& text);
    // Height of one entry.
    int ItemHeight() const;

    QPointer<CGridCellCombo> m_pCombo;
    int m_nLastSel = -1;     // the owner's index of the remembered entry
    QString m_strLastSel;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void RememberSelection();
    // Gives the keyboard back to the combo, closes, and with bPick shows the entry.
    void Finish(bool bPick);

    bool m_bFinished = false;
};
