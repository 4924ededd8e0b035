#pragma once
// CGridSorter: sorts the rows of a grid list by the texts of one column, as text
// without regard to case, as numbers, or as values with '.' thousands separators.
// Each row's key is read once (CGridSortKeys); the rows keep their item data and
// are moved once, into the order a stable sort of the rows as they stand gives.
// Texts sort with case and diacritics folded, so that "Émile" sorts with "Emile".

#include "gridlist/gridsortkeys.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

class CGridListCtrl;

class CGridSorter final {
public:
    CGridSorter(CGridListCtrl* pList, int nColumn, bool bNumeric, bool bValue);
    CGridSorter(const CGridSorter&) = delete;
    CGridSorter& operator=(const CGridSorter&) = delete;

    void Sort(bool bAscending);

    // The number a cell text stands for, as atoi reads it (0 without digits;
    // out-of-range values saturate); the same from the text's UTF-8 bytes.
    static std::int32_t ToNumber(QStringView text);
    static std::int32_t ToNumber(std::string_view utf8);
    // The same after every '.' is removed.
    static std::int32_t ToValue(QStringView text);
    static std::int32_t ToValue(std::string_view utf8);
    // Compares like _stricmp: ASCII letters fold to lower case, then code units
    // compare unsigned; a prefix sorts first.
    static int CompareNoCase(QStringView a, QStringView b);
    // The text with case and diacritics folded ("Émile" -> "emile", "Straße" ->
    // "strasse"); an ASCII text only has its capitals lowered, as CompareNoCase does.
    static QString FoldForSort(const QString& text);
    // Folded texts first, then CompareNoCase on the texts themselves for a tie.
    static int CompareText(QStringView a, QStringView foldedA, QStringView b, QStringView foldedB);

private:
    CGridListCtrl* m_pList;
    CGridSortKeys m_keys;
};
