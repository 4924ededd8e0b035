#pragma once
// What one import did, for the status bar: how many contacts came in, and the
// names of what the file held that found no field (columns, properties).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ImportSummary {
    std::size_t imported = 0;
    std::vector<std::string> notImported; // in the order of the file

    // "Imported N contacts from FILE", then "; not imported: A, B, ..." naming at
    // most five, then "and K more".
    std::string Text(std::string_view fileName) const;
};
