#pragma once
// CsvLayout: where the columns of an address-book export go in a contact. It knows
// the column names of the common exports (compared ignoring case and surrounding
// blanks) or takes the mapping a user chose, fills a contact from one record's cells,
// and tells which columns held values that found no field.

#include "model/person.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CsvLayout final {
public:
    // The field number of a column that goes nowhere.
    static constexpr int kSkip = 0;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The layout the header's names describe.
    static CsvLayout FromHeader(const std::vector<std::string>& names);
    // One field (or kSkip) per column, as the user chose them; a later column of
    // the same field wins, as in a header.
    static CsvLayout FromMapping(const std::vector<int>& fields);

    std::size_t ColumnCount() const { return m_columnCount; }
    // How many different fields the columns can fill.
    int PlacedFieldCount() const;

    // Fills person (cleared first) from one record's cells (fewer or more cells
    // than columns are fine). Columns whose non-empty value found no field are
    // set in unplaced, which must hold ColumnCount() entries.
    void Apply(std::span<const std::string_view> cells, CPerson& person, std::vector<bool>& unplaced) const;

    // The field a column name suggests (its known name, else a word in it that
    // names a field in one of a few languages), kSkip when nothing fits.
    static int GuessField(std::string_view name);
    // The name a field is shown by (its list column's title; "Notes" for the notes).
    static std::string_view FieldTitle(int id);

private:
    struct Placement {
        std::size_t column;
        int field;
    };
    // A numbered group of columns whose values are placed by the label beside
    // them ("Phone 1 - Label" and "Phone 1 - Value").
    enum class Group { Phone, Address, Website };
    struct LabelledColumns {
        Group group = Group::Phone;
        int number = 0;
        std::size_t label = kNone;
        std::size_t value = kNone; // phone, web site
        // Address parts: street, extended address, PO box, city, region, postal code, country.
        std::size_t parts[7] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    };

    void AddSet(std::size_t column, int field);
    // Whether name parts are placed but no display name.
    bool LacksDisplayName() const;
    bool AddGroupColumn(std::size_t column, std::string_view name);
    void PlaceGroup(const LabelledColumns& group, std::span<const std::string_view> cells, CPerson& person,
                    std::vector<bool>& unplaced) const;

    std::size_t m_columnCount = 0;
    std::vector<Placement> m_set;        // the value is the field
    std::vector<Placement> m_appendLine; // a further line of the field (CR LF between)
    std::vector<Placement> m_ifEmpty;    // the field, unless another column filled it
    std::vector<LabelledColumns> m_groups;
    std::vector<std::size_t> m_unknown;  // columns with no field
    bool m_composeName = false;          // the display name is made of the name parts
};
