#pragma once
// CPelmoraView: the contact view, one grid row per contact and one column per
// chosen field, with the contact commands (delete, properties, notes, actions).

#include "platform/commandrouting.h"
#include "platform/document.h"
#include "platform/listctrl.h"
#include "view/contactexport.h"

#include <QFont>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class CContactFilter;
class CContactListCtrl;
class CQuickFindWnd;
class CPelmoraDoc;
struct ContactChange;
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
    // Ctrl+C: the selected contact as vCard and as the row's text.
    void OnEditCopy();
    // Ctrl+V: the contacts of a vCard on the clipboard, added as one step.
    void OnEditPaste();

    CContactListCtrl& List() const { return *m_wndList; }
    // Shows the menu of the focused row when Shift+F10 or the Menu key is pressed in the list.
    void SetRowMenu(std::function<void(QPoint globalPos)> show) { m_fnRowMenu = std::move(show); }

    // Searching: while the text holds a word only the matching contacts are shown.
    void SetSearchText(const QString& text);
    CContactFilter& Filter() const { return *m_filter; }
    // The search field took the focus: the search index is built now if it must be.
    void PrepareSearch();
    // The focus goes to the list; with FocusFirstRow the first shown row is selected.
    void FocusList();
    void FocusFirstRow();
    // Command "Find Contact": the small search window (created on first use).
    void ShowQuickFind();
    CQuickFindWnd* QuickFind() const { return m_quickFind.get(); }

    QFont m_fontCells;

signals:
    // "N of M contacts" while a search text filters the list, empty otherwise.
    void searchStatusChanged(const QString& text);

protected:
    void OnListGetDispInfo(ListCtrl& list, DispInfo& info) override;
    void OnListContextMenu(ListCtrl& list, QPoint globalPos) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BindCommands();
    void BindExchangeCommands();
    void OnExport(contactexport::Format format);
    void ShowStatus(const QString& text);
    // The list's columns, layout and callbacks, once.
    void SetUpList();
    void InsertRows(int from, int count);
    // Follows one change of the collection, keeping the rows' order.
    // Whether the filter, active, has rebuilt the rows after change (the search index follows it either way).
    bool FilterTakesChange(const ContactChange& change);
    void OnContactsChanged(const ContactChange& change);
    // Contacts inserted or removed at scattered positions (a sync step), in one pass.
    void OnScatteredChange(const ContactChange& change);
    // Every row's item data d becomes newData[d]; rows whose new data is 0 go.
    void RemapRows(const std::vector<std::uint32_t>& newData);
    void SelectRow(int row);
    // Widens the row-number column when the largest row number needs more room.
    void FitRowNumberColumn();
    bool HasSelection() const;
    void ReportSearchStatus();

    CContactListCtrl* m_wndList;
    std::function<void(QPoint)> m_fnRowMenu;
    std::unique_ptr<CContactFilter> m_filter;
    std::unique_ptr<CQuickFindWnd> m_quickFind;
    // The one-time set-up of the list runs at the first initial update only (a
    // later Open of another file initialises the view again).
    bool m_bFirstInitialUpdate = true;
    bool m_bLayoutSaved = false;
};
