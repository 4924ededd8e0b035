#pragma once
// CFindBox: the search field of the toolbar. Every change of its text is a new
// search; Escape clears it and hands the focus back to the list, Down or Enter
// move to the list's first shown row.

#include <QLineEdit>

class CFindBox final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFindBox)
public:
    // Longer texts are cut: a line edit lays out a pasted megabyte for a long
    // moment, and no contact is found by more than a few words.
    static constexpr int kMaxLength = 1000;

    explicit CFindBox(QWidget* parent = nullptr);

    // Ctrl+F: the focus to the field, its text selected.
    void Activate();

signals:
    // The field took the focus: a search may follow.
    void focusEntered();
    // Escape was pressed (the text is cleared already).
    void escapePressed();
    // Down or Enter: the list should take over with its first row.
    void listRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
