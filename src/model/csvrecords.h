#pragma once
// The records of an export placed into new contacts as an import reads them: the
// whole file in order, or one piece of it. Standard C++ only.

#include "model/csvlayout.h"
#include "model/csvparser.h"
#include "model/person.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

struct CsvRecords {
    std::vector<CPerson> persons;
    std::vector<bool> unplaced; // per column of the layout: a value of it found no field
    bool outOfMemory = false;   // memory ran out; persons holds the records before
};

// Reads the parser's records into records, placed by layout. keepGoing(count) is
// asked after each record; false stops the reading and makes this false. Memory
// running out keeps the records read before.
template <typename KeepGoing>
bool ReadCsvRecords(CsvParser& parser, const CsvLayout& layout, CsvRecords& records, KeepGoing keepGoing)
{
    std::vector<std::string> cells;
    std::vector<std::string_view> views;
    try {
        while (parser.ReadCellViews(views, cells, layout.ColumnCount())) {
            // Built before it is added, so that memory running out while it is
            // built leaves no blank or half-built contact behind.
            CPerson person;
            layout.Apply(views, person, records.unplaced);
            records.persons.push_back(std::move(person));
            if (!keepGoing(records.persons.size()))
                return false;
        }
    } catch (const std::bad_alloc&) {
        // A record too large for the memory left: the records before it are kept.
        records.outOfMemory = true;
    }
    return true;
}
