/*
 * Narrows a contact list to the rows that match a search text and brings all rows back when the
 * text goes. Row item data is one-based: n stands for the contact at position n - 1, and 0 for
 * none. SetText takes the matches from the index and shows them in the order kept in m_fullOrder;
 * a text without words leads to Stop, which shows that order whole. The OnCollection and OnContact
 * methods must be called after the document has changed, because they read its new state.
 */
#include "view/contactfilter.h"

#include "gridlist/gridheaderctrl.h"
#include "model/pelmoradoc.h"
#include "platform/textcodec.h"
#include "view/contactlistctrl.h"

#include <algorithm>
#include <numeric>

namespace {

// A count of 3 gives 1, 2, 3: item data, not positions.
std::vector<std::uint32_t> CollectionOrder(std::size_t count)
{
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 1u);
    return order;
}

} // namespace

CContactFilter::CContactFilter(CContactListCtrl& list) : m_list(list) {}

CPelmoraDoc* CContactFilter::Document() const { return m_list.m_pDoc; }

int CContactFilter::ShownCount() const { return m_list.GetItemCount(); }

int CContactFilter::TotalCount() const
{
    return Document() ? static_cast<int>(Document()->m_arrPersons.size()) : 0;
}

const ContactIndex& CContactFilter::Index()
{
    const auto& persons = Document()->m_arrPersons;
    // Needs a document. The size test also catches contacts added or removed without notice; an
    // edit keeps the size, so it has to be reported through OnContactChanged.
    if (m_bIndexStale || m_index.Size() != persons.size()) {
        m_index.Build(persons);
        m_bIndexStale = false;
        // The last matches are positions in the old index and must not limit a search in the new
        // one.
        m_lastQuery.reset();
    }
    return m_index;
}

std::vector<std::uint32_t> CContactFilter::Find(const QString& text, std::size_t limit)
{
    if (!Document())
        return {};
    return Index().Find(ContactQuery(textcodec::FromDisplay(text)), limit);
}

void CContactFilter::SetText(const QString& text)
{
    // An unchanged text does nothing, which is why Refilter clears m_strText before it sets the
    // same text again.
    if (text == m_strText || !Document())
        return;
    m_strText = text;
    ContactQuery query(textcodec::FromDisplay(text));
    if (query.IsEmpty()) {
        Stop();
        return;
    }
    // The rows' order is taken as it is when the filter starts, and checked for
    // a sort since the last change otherwise.
    if (!m_bActive)
        Start();
    else
        SyncOrderWithRows();

    // This must come before m_lastQuery is read, because a rebuild of the index resets it.
    const ContactIndex& index = Index();
    // A narrower query can only match among the previous matches: if those were positions 2, 5 and
    // 9, only these three are searched.
    const bool narrows = m_lastQuery && query.Narrows(*m_lastQuery);
    std::vector<std::uint32_t> matches = index.Find(query, ContactIndex::kNoLimit, narrows ? &m_lastMatches : nullptr);

    // Indexed by item data, hence one slot more than there are contacts; position 4 marks slot 5.
    std::vector<bool> shown(Document()->m_arrPersons.size() + 1, false);
    for (std::uint32_t position : matches)
        shown[position + 1] = true;
    std::vector<std::uint32_t> rows;
    rows.reserve(matches.size());
    // Walking the full order, not the matches, keeps the rows sorted: with order 3, 1, 2 and
    // matches at positions 0 and 2, the rows are 3, 1.
    for (std::uint32_t data : m_fullOrder)
        if (data < shown.size() && shown[data])
            rows.push_back(data);
    ShowRows(rows, true);

    m_lastQuery = std::move(query);
    m_lastMatches = std::move(matches);
}

void CContactFilter::Start()
{
    m_bActive = true;
    std::vector<std::uint32_t> order = RowData();
    // Every contact belongs to the order, also one without a row (there should be none).
    const std::size_t count = Document()->m_arrPersons.size();
    std::vector<bool> present(count + 1, false);
    for (std::uint32_t data : order)
        if (data <= count)
            present[data] = true;
    for (std::uint32_t data = 1; data <= count; ++data)
        if (!present[data])
            order.push_back(data);
    SetFullOrder(std::move(order));
}

void CContactFilter::Stop()
{
    if (!m_bActive)
        return;
    // A sort made while only some rows were shown is carried over to the full order before that is
    // shown.
    SyncOrderWithRows();
    const std::vector<std::uint32_t> all = std::move(m_fullOrder);
    m_bActive = false;
    m_fullOrder.clear();
    m_rank.clear();
    m_lastQuery.reset();
    m_lastMatches.clear();
    ShowRows(all, true);
}

void CContactFilter::SetFullOrder(std::vector<std::uint32_t> order)
{
    m_fullOrder = std::move(order);
    std::uint32_t highest = 0;
    for (std::uint32_t data : m_fullOrder)
        highest = std::max(highest, data);
    // The inverse of m_fullOrder: for the order 3, 1, 2, item data 3 has rank 0, 1 has rank 1 and
    // 2 has rank 2. Slot 0 is unused.
    m_rank.assign(static_cast<std::size_t>(highest) + 1, 0);
    for (std::size_t i = 0; i < m_fullOrder.size(); ++i)
        m_rank[m_fullOrder[i]] = static_cast<std::uint32_t>(i);
}

std::vector<std::uint32_t> CContactFilter::RowData() const
{
    std::vector<std::uint32_t> data(static_cast<std::size_t>(m_list.GetItemCount()));
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        data[static_cast<std::size_t>(row)] = m_list.GetItemData(row);
    return data;
}

void CContactFilter::SyncOrderWithRows()
{
    const std::vector<std::uint32_t> rows = RowData();
    const auto rank = [this](std::uint32_t data) { return data < m_rank.size() ? m_rank[data] : 0u; };
    // Rows filled from the full order have rising ranks. With the order 3, 1, 2, the rows 3, 2
    // rank 0, 2 and are in order; the rows 2, 3 rank 2, 0, so they were rearranged since.
    const bool inOrder = std::is_sorted(rows.begin(), rows.end(),
                                        [&](std::uint32_t a, std::uint32_t b) { return rank(a) < rank(b); });
    if (inOrder)
        return;
    CGridHeaderCtrl* header = m_list.GetGridHeader();
    const int column = header ? header->GetSortColumn() : -1;
    if (column < 0 || column >= m_list.GetColumnCount()) {
        // Reordered without a sort to repeat: the shown rows first, as they are.
        std::vector<bool> seen(m_rank.size(), false);
        std::vector<std::uint32_t> order = rows;
        for (std::uint32_t data : rows)
            if (data < seen.size())
                seen[data] = true;
        for (std::uint32_t data : m_fullOrder)
            if (!seen[data])
                order.push_back(data);
        SetFullOrder(std::move(order));
        return;
    }
    // The sort is stable, so the shown rows keep the order they have now. The
    // rows are filled anew for it: the selected contact is selected again after.
    const int selectedRow = m_list.GetNextItem(-1, LVNI_SELECTED);
    const std::uint32_t selected = selectedRow >= 0 ? m_list.GetItemData(selectedRow) : 0;
    // The list has to hold every contact for the sort to place them all; the sorted order is then
    // read back from it. All rows are still in the list afterwards, and both SetText and Stop fill
    // it again.
    ShowRows(m_fullOrder, false);
    m_list.SortColumn(column, header->GetSortDir() == 1);
    SetFullOrder(RowData());
    if (selected != 0 && selected < m_rank.size()) {
        // The list now holds the full order, so a contact's rank is also its row.
        const int row = static_cast<int>(m_rank[selected]);
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void CContactFilter::ShowRows(const std::vector<std::uint32_t>& rows, bool keepSelection)
{
    const int selectedRow = m_list.GetNextItem(-1, LVNI_SELECTED);
    // The selection is remembered by item data, since the contact's row number may differ among
    // the new rows.
    const std::uint32_t selected = keepSelection && selectedRow >= 0 ? m_list.GetItemData(selectedRow) : 0;
    int selectRow = -1;
    if (m_list.GetCategorySet()) {
        // While grouping, the category set places every row it is given.
        m_list.DeleteAllItems();
        for (std::uint32_t data : rows) {
            const int row = m_list.InsertItemWithData(m_list.GetItemCount(), data);
            if (data == selected)
                selectRow = row;
        }
    } else {
        m_list.SetItemsData(rows);
        if (selected != 0) {
            const auto at = std::find(rows.begin(), rows.end(), selected);
            if (at != rows.end())
                selectRow = static_cast<int>(at - rows.begin());
        }
    }
    // A selected contact that is not among the new rows leaves this at -1, and nothing is
    // selected.
    if (selectRow >= 0) {
        m_list.SetItemState(selectRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(selectRow, false);
    }
    m_list.viewport()->update();
}

void CContactFilter::Prepare()
{
    // Called for its effect only: it builds the index if that is stale.
    if (Document())
        Index();
}

void CContactFilter::OnCollectionUpdated()
{
    // Contacts are added at the end (New, Import): the index takes the new ones
    // alone. Any other change is not known in detail, and the index is rebuilt.
    const std::size_t contacts = Document() ? Document()->m_arrPersons.size() : 0;
    // With 5 contacts indexed and 7 in the document, positions 5 and 6 are appended. A stale index
    // is left alone, because its rebuild reads every contact anyway.
    if (!m_bIndexStale && contacts > m_index.Size()) {
        for (std::size_t position = m_index.Size(); position < contacts; ++position)
            m_index.Append(Document()->m_arrPersons[position]);
    } else {
        m_bIndexStale = true;
    }
    // The remembered matches do not know the new contacts, so the next query must search the whole
    // index.
    m_lastQuery.reset();
    if (!m_bActive)
        return;
    const std::size_t count = Document()->m_arrPersons.size();
    if (count < m_fullOrder.size()) {
        // Contacts went away behind the filter: the rows are built anew, filtered.
        Refilter();
        return;
    }
    // New contacts get rows at the end, shown whatever the search text.
    std::vector<std::uint32_t> order = m_fullOrder;
    // The full order holds the item data 1 to its size, so new contacts follow directly: with 4 in
    // the order and 6 contacts, 5 and 6 are added.
    for (std::size_t data = m_fullOrder.size() + 1; data <= count; ++data) {
        order.push_back(static_cast<std::uint32_t>(data));
        m_list.InsertItemWithData(m_list.GetItemCount(), static_cast<std::uint32_t>(data));
    }
    SetFullOrder(std::move(order));
    m_list.viewport()->update();
}

void CContactFilter::OnCollectionReplaced()
{
    m_bIndexStale = true;
    m_lastQuery.reset();
    if (m_bActive)
        Refilter();
}

void CContactFilter::Refilter()
{
    const QString text = m_strText;
    SetFullOrder(CollectionOrder(Document()->m_arrPersons.size()));
    // Every row must be in the list before SetText runs: with m_bActive false it calls Start,
    // which takes the full order from the rows.
    ShowRows(m_fullOrder, false);
    m_strText.clear();
    m_bActive = false;
    SetText(text);
}

void CContactFilter::OnContactChanged(std::size_t position)
{
    // The edit may make the contact match where it did not before, so the last matches no longer
    // limit a search.
    m_lastQuery.reset();
    if (!m_bIndexStale && Document() && position < Document()->m_arrPersons.size())
        m_index.Replace(position, Document()->m_arrPersons[position]);
}

bool CContactFilter::OnContactDeleted(std::size_t position)
{
    m_lastQuery.reset();
    if (!m_bIndexStale)
        m_index.Erase(position);
    if (!m_bActive)
        return false;
    // Removing a contact moves each later one down by one. If position 2 is deleted, its item data
    // is 3, and the rows 5, 3, 1 become 4, 1.
    const auto deleted = static_cast<std::uint32_t>(position + 1);
    std::vector<std::uint32_t> rows;
    for (std::uint32_t data : RowData())
        if (data != deleted)
            rows.push_back(data > deleted ? data - 1 : data);
    // The full order goes back to collection order, and the rows must agree with it, or the next
    // SyncOrderWithRows would take them for rearranged.
    std::sort(rows.begin(), rows.end());
    SetFullOrder(CollectionOrder(Document()->m_arrPersons.size()));
    ShowRows(rows, false);
    return true;
}
