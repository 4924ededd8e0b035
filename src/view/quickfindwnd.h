#pragma once
// CQuickFindWnd: the small "Find Contact" window reached from the tray: a search
// field and the first matches, each with its name, e-mail address and phone, and
// keys to open, mail, dial or copy the chosen contact. It stays above the other
// windows, never shows the main window, and closes on Escape or when it loses
// the focus.

#include <QWidget>
#include <cstdint>
#include <vector>

class CContactFilter;
class CContactListCtrl;
class CPerson;
class QLineEdit;
class QTreeWidget;

class CQuickFindWnd final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CQuickFindWnd)
public:
    static constexpr int kMaxMatches = 10;
    // As in the toolbar's find box: a pasted megabyte is cut, not laid out.
    static constexpr int kMaxTextLength = 1000;

    // Searches with filter; opens contacts in list's property sheet.
    CQuickFindWnd(CContactFilter& filter, CContactListCtrl& list);
    ~CQuickFindWnd() override;

    // Shows the window empty and ready for typing.
    void Popup();

    QLineEdit* SearchField() const { return m_edit; }
    QTreeWidget* Matches() const { return m_matches; }
    // The contact chosen in the list (null for none) and its position.
    const CPerson* ChosenPerson() const;

    // The text Ctrl+C copies: "Display Name <e-mail>", else the phone.
    static QString CopyText(const CPerson& person);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Refresh();
    // The keys of the window; true when key was one of them.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    void MoveChoice(int delta);
    void OpenProperties();
    int ChosenPosition() const;

    CContactFilter& m_filter;
    CContactListCtrl& m_list;
    QLineEdit* m_edit;
    QTreeWidget* m_matches;
    std::vector<std::uint32_t> m_positions;
    // While an action runs (a sheet, a message) the window keeps itself open.
    int m_nBusy = 0;
};
