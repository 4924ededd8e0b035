#pragma once
// CPelmoraView: the contact view, one grid row per contact and one column per
// chosen field, with the contact commands (delete, properties, notes, actions).

#include "platform/commandrouting.h"
#include "platform/document.h"
#include "platform/listctrl.h"

#include <QFont>
#include <QPoint>
#include <QWidget>
#include <functional>

class CContactListCtrl;
class CPelmoraDoc;
struct GRIDCELLREQUEST;

class CPelmoraView final : public QWidget, public View, public CommandTarget, public ListCtrlOwner {
    Q_OBJECT
public:
    explicit CPelmoraView(QWidget* parent = nullptr);
    ~CPelmoraView() override;
    Q_DISABLE_COPY_MOVE(CPelmoraView)

    static constexpr const char* kListName = "PelmoraList";
    static constexpr int kPreviewHeight = 30;
    static constexpr int kRowHeight = 17;

    CPelmoraDoc* GetDocument() const;
    void OnInitialUpdate() override;
    void OnUpdate(View* sender, long hint) override;

    // The grid's per-cell questions; nonzero means answered.
    int OnGridCellRequest(GRIDCELLREQUEST& request);
    // Takes the layout back from the list and stores it (also when the view goes).
    void SaveLayout();

    // Commands.
    void OnDelete();
    void OnNotes();

    CContactListCtrl& List() const { return *m_wndList; }
    // Shows the menu of the focused row when Shift+F10 or the Menu key is pressed in the list.
    void SetRowMenu(std::function<void(QPoint globalPos)> show) { m_fnRowMenu = std::move(show); }

    QFont m_fontCells;

protected:
    void OnListGetDispInfo(ListCtrl& list, DispInfo& info) override;
    void OnListContextMenu(ListCtrl& list, QPoint globalPos) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BindCommands();
    // The list's columns, layout and callbacks, once.
    void SetUpList();
    void InsertRows(int from, int count);
    // Widens the row-number column when the largest row number needs more room.
    void FitRowNumberColumn();
    bool HasSelection() const;

    CContactListCtrl* m_wndList;
    std::function<void(QPoint)> m_fnRowMenu;
    // The one-time set-up of the list runs at the first initial update only (a
    // later Open of another file initialises the view again).
    bool m_bFirstInitialUpdate = true;
    bool m_bLayoutSaved = false;
};
