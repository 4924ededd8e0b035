#pragma once
// Reads an address-book export in comma-separated form, one contact per record.
// Standard C++ only; the document shows the dialogs and owns the result.

#include "model/person.h"

#include <array>
#include <istream>
#include <string>

class CsvParser final {
public:
    // in is read as bytes (open it in binary mode); CR LF counts as one line break.
    explicit CsvParser(std::istream& in);

    // Reads the header line and builds the column map. False for an empty file.
    bool ReadHeader();

    // Reads the next record into person (cleared first). False at the end of the file.
    bool ReadRecord(CPerson& person);

    // Column number (from 1) of each field id (index id - 1), 0 when the header lacks it.
    const std::array<int, CPerson::kFieldCount>& ColumnMap() const { return m_columns; }

private:
    std::istream& m_in;
    std::array<int, CPerson::kFieldCount> m_columns{};
    std::string m_line;
};
