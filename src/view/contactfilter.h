#pragma once
// CContactFilter: the contact list while a search text is entered. Only the rows
// of matching contacts are in the list; the order of all rows is kept aside so
// that clearing the text shows every contact again in the current sort order.
// The searchable form of the collection is kept in an index, rebuilt when the
// collection changed behind the filter's back.

#include "model/contactindex.h"
#include "model/contactquery.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class CContactListCtrl;
class CPelmoraDoc;

class CContactFilter final {
public:
    explicit CContactFilter(CContactListCtrl& list);
    CContactFilter(const CContactFilter&) = delete;
    CContactFilter& operator=(const CContactFilter&) = delete;

    // A filter is active while the search text holds a word.
    bool IsActive() const { return m_bActive; }
    const QString& Text() const { return m_strText; }
    void SetText(const QString& text);

    int ShownCount() const;
    int TotalCount() const;

    // Builds the search index ahead of the first search (a long moment on a large
    // collection, better spent when the user is about to type than at the first key).
    void Prepare();

    // The first contacts (positions, at most limit) that text matches, in collection order.
    std::vector<std::uint32_t> Find(const QString& text, std::size_t limit);

    // The collection changed as the document tells its views (new contacts, a load):
    // while active, rows of new contacts are appended and shown.
    void OnCollectionUpdated();
    // Another collection was loaded: while active, its matches are shown in
    // collection order.
    void OnCollectionReplaced();
    // The contact at position was edited (its row stays shown until the text changes).
    void OnContactChanged(std::size_t position);
    // The contact at position was removed from the collection. While active the
    // rows become the shown contacts but that one, in collection order, and the
    // result is true; otherwise the caller rebuilds the rows itself.
    bool OnContactDeleted(std::size_t position);

private:
    CPelmoraDoc* Document() const;
    const ContactIndex& Index();
    void Start();
    void Stop();
    // The rows of every contact in collection order, then the search text again.
    void Refilter();
    // The rows' order is the truth about the rows shown: when they were sorted
    // since they were filled, the whole order is sorted the same way.
    void SyncOrderWithRows();
    void SetFullOrder(std::vector<std::uint32_t> order);
    // Replaces the rows by rows (item data), keeping the selected contact selected.
    void ShowRows(const std::vector<std::uint32_t>& rows, bool keepSelection);
    std::vector<std::uint32_t> RowData() const;

    CContactListCtrl& m_list;
    ContactIndex m_index;
    bool m_bIndexStale = true;
    bool m_bActive = false;
    QString m_strText;
    // Item data of every row in display order while active, and each item data's place in it.
    std::vector<std::uint32_t> m_fullOrder;
    std::vector<std::uint32_t> m_rank;
    // The previous query and its matches: a query that narrows it looks only there.
    std::optional<ContactQuery> m_lastQuery;
    std::vector<std::uint32_t> m_lastMatches;
};
