#pragma once
// CGridCategorySet: a grid list's rows grouped under category rows. The owner's
// categorize callback decides which categories an item belongs to; the set keeps
// the categories, the items, and the rows of the list in step with them.

#include <QString>
#include <any>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class CGridListCtrl;
class QWidget;

// One category and the items filed under it.
struct GRIDCATEGORY {
    QString pszName;
    std::vector<std::uint32_t> pItems;  // item data words, in the order they were added
    int nItems = 0;                     // number of words in pItems
    std::uint8_t bExpanded = 0;         // 1: the item rows are shown under the category row
    std::any pExtra;                    // the callback's own data about the category

    // Files one item under this category.
    void Add(std::uint32_t dwItem)
    {
        pItems.resize(static_cast<std::size_t>(nItems));
        pItems.push_back(dwItem);
        ++nItems;
    }
};

class CGridCategorySet {
public:
    // Files one item (its data word, which the callback may change) under its categories.
    using Categorize = std::function<void(CGridCategorySet&, std::uint32_t&)>;
    // Files every collected item (m_pItems holds 0 .. n - 1) of a data-source grid.
    using CategorizeSource = std::function<void(CGridCategorySet&)>;

    CGridCategorySet() = default;
    virtual ~CGridCategorySet() = default;
    CGridCategorySet(const CGridCategorySet&) = delete;
    CGridCategorySet& operator=(const CGridCategorySet&) = delete;

    // Collects the list's rows as items, has them categorised and fills the list.
    void Build(CGridListCtrl& list);
    // Puts one row per collected item back into the list and empties every category.
    void Flatten(CGridListCtrl& list);
    // Rewrites all rows from the categories.
    void Fill(CGridListCtrl& list);
    // Inserts or deletes the item rows under category nCategory's row nRow; the
    // caller flips bExpanded afterwards.
    void Expand(int nCategory, int nRow, CGridListCtrl& list);
    void Collapse(int nCategory, int nRow, CGridListCtrl& list);
    // Adds a new item while grouping is on; the row of its item row, or -1.
    int AddItem(CGridListCtrl& list, std::uint32_t dwItem);

    // The category a row's item data denotes, or -1 for an item row.
    int FindCategory(std::uint32_t dwRowData) const;
    // The item data of category nCategory's row.
    std::uint32_t CategoryRowData(int nCategory);
    // The caption of category nCategory's row.
    QString CategoryText(int nCategory) const;
    // Appends a category (no items, collapsed) and returns its index; for the callbacks.
    int AddCategory(const QString& name);
    // The category named name, or -1.
    int FindCategoryByName(const QString& name) const;
    int GetCategoryCount() const { return static_cast<int>(m_pCategories.size()); }
    GRIDCATEGORY& GetCategory(int nCategory) { return m_pCategories.at(static_cast<std::size_t>(nCategory)); }
    const GRIDCATEGORY& GetCategory(int nCategory) const { return m_pCategories.at(static_cast<std::size_t>(nCategory)); }

    Categorize m_pfnCategorize;
    CategorizeSource m_pfnCategorizeSource;
    // Categories in display order; a callback may also append to it directly.
    std::vector<GRIDCATEGORY> m_pCategories;
    // The collected items: the list's rows when grouping started, plus those added since.
    std::vector<std::uint32_t> m_pItems;
    QWidget* m_pOwner = nullptr;

private:
    // Gives every category a row word that no collected item uses.
    void AssignRowData();
    bool IsItemWord(std::uint32_t word) const;
    std::uint32_t FreeRowWord();
    // The row of category nCategory, or -1.
    int FindCategoryRow(const CGridListCtrl& list, int nCategory) const;
    void SetCategoryRow(CGridListCtrl& list, int nRow, int nCategory);

    // Category rows carry words from the top of the 32-bit range, chosen so that no
    // item of the set has the same word: a row is told to be a category row by it.
    std::vector<std::uint32_t> m_rowData;
    std::unordered_map<std::uint32_t, int> m_rowDataIndex;
    std::uint32_t m_nextRowWord = 0xFFFFFFFFu;
};
