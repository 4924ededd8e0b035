#pragma once
// CGridSorter: sorts the rows of a grid list by the texts of one column, as text
// without regard to case, as numbers, or as values with '.' thousands separators.
// Each row's text is read and converted once; while the sort runs the rows carry
// their key's index as item data, and get their own item data back afterwards.
// Texts sort with case and diacritics folded, so that "Émile" sorts with "Emile".

#include <QString>
#include <cstdint>
#include <vector>

class CGridListCtrl;

class CGridSorter final {
public:
    CGridSorter(CGridListCtrl* pList, int nColumn, bool bNumeric, bool bValue);
    ~CGridSorter();
    CGridSorter(const CGridSorter&) = delete;
    CGridSorter& operator=(const CGridSorter&) = delete;

    void Sort(bool bAscending);

    // The number a cell text stands for, as atoi reads it (0 without digits;
    // out-of-range values saturate).
    static std::int32_t ToNumber(const QString& text);
    // The same after every '.' is removed.
    static std::int32_t ToValue(const QString& text);
    // Compares like _stricmp: ASCII letters fold to lower case, then code units
    // compare unsigned; a prefix sorts first.
    static int CompareNoCase(const QString& a, const QString& b);
    // The text with case and diacritics folded ("Émile" -> "emile", "Straße" ->
    // "strasse"); an ASCII text only has its capitals lowered, as CompareNoCase does.
    static QString FoldForSort(const QString& text);
    // Folded texts first, then CompareNoCase on the texts themselves for a tie.
    static int CompareText(const QString& a, const QString& foldedA, const QString& b, const QString& foldedB);

private:
    struct Key {
        QString text;
        QString folded;
        std::int32_t number = 0;
        std::uint32_t itemData = 0;
    };

    CGridListCtrl* m_pList;
    int m_nColumn;
    bool m_bNumeric;
    bool m_bValue;
    std::vector<Key> m_keys;
};
