#pragma once
// CGridSortKeys: the sort key of every row of a grid list for one column, read
// once per row: a number, or a text folded for sorting.
//
// The rows are read in the order of their item data, so that an owner whose
// records lie in that order reads them front to back rather than scattered. A
// row's text is the one the list stores for it, else the owner's UTF-8 answer to
// GCR_SORTTEXT, else the shown text the list asks for. Texts are kept in one
// buffer of UTF-16 units rather than a string per row; an ASCII text is kept
// folded only, since the case-blind comparison of the text itself reads no more
// than its folded form.

#include <QStringView>
#include <cstdint>
#include <string_view>
#include <vector>

class CGridListCtrl;

class CGridSortKeys final {
public:
    enum class Kind { Text, Number, Value };

    CGridSortKeys(const CGridListCtrl& list, int nColumn, Kind kind);

    std::size_t size() const { return m_keys.size(); }
    // A prefix of row's key that orders as the key does wherever two prefixes differ.
    std::uint64_t Prefix(std::size_t row) const;
    // Whether equal prefixes mean equal keys (numbers and values).
    bool PrefixDecides() const { return m_kind != Kind::Text; }
    // Compares the keys of rows a and b: folded texts first, then the texts' own
    // units without regard to ASCII case; numbers by value.
    int Compare(std::size_t a, std::size_t b) const;

private:
    struct Key {
        std::uint32_t text = 0, textSize = 0;      // the text's units in m_units
        std::uint32_t folded = 0, foldedSize = 0;  // the folded text's units
        std::int32_t number = 0;
    };

    void ReadRow(const CGridListCtrl& list, int row, int column, int columnId, bool ownerAnswers);
    // The key from a text, or from a text's UTF-8 bytes.
    template <typename Text>
    void SetKey(Key& key, Text text);
    void SetText(Key& key, std::string_view utf8);
    void SetText(Key& key, QStringView text);
    // An ASCII text, kept folded only (as std::string_view or std::u16string_view).
    template <typename AsciiText>
    void SetAsciiText(Key& key, AsciiText units);
    std::uint32_t Append(QStringView units);
    QStringView Units(std::uint32_t offset, std::uint32_t size) const;

    Kind m_kind;
    std::vector<Key> m_keys;
    std::vector<char16_t> m_units;
};
