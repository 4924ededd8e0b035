/*
 * Shows a list's items grouped under category rows. Build files the words of m_pItems into the
 * categories and Fill writes the rows; Expand and Collapse insert or remove a category's items,
 * AddItem files one more, and Flatten goes back to plain items. A category row carries a word from
 * m_rowData, and m_rowDataIndex leads from that word to the category's index; this is how it is
 * told from an item's row. So no such word may equal an item's word, which FreeRowWord and AddItem
 * see to.
 */
#include "gridlist/gridcategoryset.h"

#include "gridlist/gridlistctrl.h"

#include <algorithm>

namespace {

// Turns the list's redrawing off for a scope and back to what it was, so that a
// regrouping inside a sort (which has it off already) does not turn it on early.
class RedrawOff final {
public:
    explicit RedrawOff(ListCtrl& list) : m_list(list), m_wasOn(list.IsRedrawOn()) { m_list.SetRedraw(false); }
    ~RedrawOff() { m_list.SetRedraw(m_wasOn); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    ListCtrl& m_list;
    bool m_wasOn;
};

} // namespace

void CGridCategorySet::Build(CGridListCtrl& list)
{
    // When the words come from the list, each row is taken as an item, so the list must show plain
    // items here, not category rows.
    const int count = list.GetItemCount();
    m_pItems.assign(static_cast<std::size_t>(count), 0);
    // Building again files every item afresh; names and expanded states stay.
    for (GRIDCATEGORY& category : m_pCategories) {
        category.pItems.clear();
        category.nItems = 0;
    }
    if (m_pfnCategorize) {
        // The words are all copied before the first is filed, so that a row word handed out
        // meanwhile, by CategoryRowData, avoids them.
        for (int row = 0; row < count; ++row)
            m_pItems[static_cast<std::size_t>(row)] = list.GetItemData(row);
        for (std::uint32_t& item : m_pItems)
            m_pfnCategorize(*this, item);
    } else if (m_pfnCategorizeSource) {
        for (int i = 0; i < count; ++i)
            m_pItems[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
        m_pfnCategorizeSource(*this);
    } else {
        for (int row = 0; row < count; ++row)
            m_pItems[static_cast<std::size_t>(row)] = list.GetItemData(row);
    }
    Fill(list);
}

void CGridCategorySet::Fill(CGridListCtrl& list)
{
    RedrawOff redrawOff(list);
    AssignRowData();
    list.DeleteAllItems();
    std::vector<std::uint32_t> rows;
    std::vector<int> captionRows;
    captionRows.reserve(m_pCategories.size());
    for (std::size_t k = 0; k < m_pCategories.size(); ++k) {
        const GRIDCATEGORY& category = m_pCategories[k];
        // With two items in an open first category, three in a closed second and a third category
        // after them, the category rows are 0, 3 and 4.
        captionRows.push_back(static_cast<int>(rows.size()));
        rows.push_back(m_rowData[k]);
        if (category.bExpanded == 1 && category.nItems > 0)
            rows.insert(rows.end(), category.pItems.begin(), category.pItems.begin() + category.nItems);
    }
    list.InsertItems(0, rows);
    for (std::size_t k = 0; k < captionRows.size(); ++k)
        list.SetItemText(captionRows[k], 0, CategoryText(static_cast<int>(k)));
}

void CGridCategorySet::Flatten(CGridListCtrl& list)
{
    RedrawOff redrawOff(list);
    list.DeleteAllItems();
    // Items in no category return too, and one filed in several appears once.
    list.InsertItems(0, m_pItems);
    for (GRIDCATEGORY& category : m_pCategories) {
        category.pItems.clear();
        category.nItems = 0;
    }
}

void CGridCategorySet::Expand(int nCategory, int nRow, CGridListCtrl& list)
{
    if (nCategory < 0 || nCategory >= GetCategoryCount() || nRow < 0 || nRow >= list.GetItemCount())
        return;
    const GRIDCATEGORY& category = GetCategory(nCategory);
    if (category.nItems <= 0)
        return;
    RedrawOff redrawOff(list);
    // Puts the items right below row nRow. The category must be closed in the list, as a second
    // call would insert them again; bExpanded is left as it is.
    list.InsertItems(nRow + 1, std::vector<std::uint32_t>(category.pItems.begin(),
                                                          category.pItems.begin() + category.nItems));
}

void CGridCategorySet::Collapse(int nCategory, int nRow, CGridListCtrl& list)
{
    (void)nCategory;
    if (nRow < 0 || nRow >= list.GetItemCount())
        return;
    int end = nRow + 1;
    // Stops at the next category row or the end of the list. With nRow 3 and the next category row
    // at 6, rows 4 and 5 go.
    while (end < list.GetItemCount() && FindCategory(list.GetItemData(end)) < 0)
        ++end;
    RedrawOff redrawOff(list);
    list.DeleteItems(nRow + 1, end - nRow - 1);
}

int CGridCategorySet::AddItem(CGridListCtrl& list, std::uint32_t dwItem)
{
    // A new item may carry the word a category row was given: that row moves to
    // another word, so that the item's row is never taken for a category row.
    if (const auto clash = m_rowDataIndex.find(dwItem); clash != m_rowDataIndex.end()) {
        const int k = clash->second;
        // Looked up before the old word is replaced, since the row is found by that word.
        const int row = FindCategoryRow(list, k);
        m_rowDataIndex.erase(clash);
        // Stored before FreeRowWord runs, so that the new word cannot be the item's.
        m_pItems.push_back(dwItem);
        const std::uint32_t word = FreeRowWord();
        m_rowData[static_cast<std::size_t>(k)] = word;
        m_rowDataIndex[word] = k;
        if (row >= 0)
            list.SetItemData(row, word);
    } else {
        m_pItems.push_back(dwItem);
    }
    if (!m_pfnCategorize)
        return -1;
    const std::size_t before = m_pCategories.size();
    std::vector<int> counts;
    counts.reserve(before);
    for (const GRIDCATEGORY& category : m_pCategories)
        counts.push_back(category.nItems);
    // The categories the callback touched are found by comparing counts: 2 and 3 before, then 2, 4
    // and 1 after, means the second grew and the third is new.
    m_pfnCategorize(*this, m_pItems.back());
    const std::uint32_t item = m_pItems.back();
    AssignRowData();
    int result = -1;
    for (std::size_t k = 0; k < m_pCategories.size(); ++k) {
        if (k < before && m_pCategories[k].nItems == counts[k])
            continue;
        const int nCategory = static_cast<int>(k);
        const int row = FindCategoryRow(list, nCategory);
        if (row >= 0) {
            list.SetItemText(row, 0, CategoryText(nCategory));
            list.RedrawItems(row, row);
            // The item goes to the top of an open group; for a closed one the text gets its new
            // count, no row is added and result is unchanged.
            if (m_pCategories[k].bExpanded == 1)
                result = list.InsertItem(row + 1, item);
        } else {
            // A new category shows its row at the bottom, its items only once opened.
            SetCategoryRow(list, list.InsertItem(list.GetItemCount(), m_rowData[k]), nCategory);
        }
    }
    return result;
}

int CGridCategorySet::FindCategory(std::uint32_t dwRowData) const
{
    const auto found = m_rowDataIndex.find(dwRowData);
    return found != m_rowDataIndex.end() && found->second < GetCategoryCount() ? found->second : -1;
}

std::uint32_t CGridCategorySet::CategoryRowData(int nCategory)
{
    AssignRowData();
    return m_rowData.at(static_cast<std::size_t>(nCategory));
}

QString CGridCategorySet::CategoryText(int nCategory) const
{
    const GRIDCATEGORY& category = GetCategory(nCategory);
    // "elemento" for exactly one item, "elementi" for any other count.
    const QChar ending = category.nItems == 1 ? QLatin1Char('o') : QLatin1Char('i');
    // The three values are replaced in one pass, so a name containing %2 stays as it is.
    return QStringLiteral("Categoria: %1 (%2 element%3)")
        .arg(category.pszName, QString::number(category.nItems), QString(ending));
}

int CGridCategorySet::AddCategory(const QString& name)
{
    GRIDCATEGORY category;
    category.pszName = name;
    m_pCategories.push_back(std::move(category));
    return GetCategoryCount() - 1;
}

int CGridCategorySet::FindCategoryByName(const QString& name) const
{
    const auto found = std::find_if(m_pCategories.begin(), m_pCategories.end(),
                                    [&name](const GRIDCATEGORY& category) { return category.pszName == name; });
    return found == m_pCategories.end() ? -1 : static_cast<int>(found - m_pCategories.begin());
}

void CGridCategorySet::AssignRowData()
{
    while (m_rowData.size() < m_pCategories.size()) {
        const std::uint32_t word = FreeRowWord();
        // The size before the push is the new word's category index; categories that have a word
        // keep it.
        m_rowDataIndex[word] = static_cast<int>(m_rowData.size());
        m_rowData.push_back(word);
    }
}

bool CGridCategorySet::IsItemWord(std::uint32_t word) const
{
    return std::find(m_pItems.begin(), m_pItems.end(), word) != m_pItems.end();
}

std::uint32_t CGridCategorySet::FreeRowWord()
{
    while (m_rowDataIndex.count(m_nextRowWord) || IsItemWord(m_nextRowWord))
        --m_nextRowWord;
    // If the next word is 90, 90 is an item's and 89 is free, 89 is returned and 88 is next.
    return m_nextRowWord--;
}

int CGridCategorySet::FindCategoryRow(const CGridListCtrl& list, int nCategory) const
{
    if (nCategory < 0 || static_cast<std::size_t>(nCategory) >= m_rowData.size())
        return -1;
    const std::uint32_t word = m_rowData[static_cast<std::size_t>(nCategory)];
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemData(row) == word)
            return row;
    return -1;
}

void CGridCategorySet::SetCategoryRow(CGridListCtrl& list, int nRow, int nCategory)
{
    list.SetItemText(nRow, 0, CategoryText(nCategory));
    list.RedrawItems(nRow, nRow);
}
