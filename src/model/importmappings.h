#pragma once
// ImportMappings: the column mappings a user chose for import files of unknown
// layout, remembered per exact header line in the profile (section ImportColumns),
// so that the next file with the same header is preset with them.

#include <optional>
#include <string>
#include <vector>

namespace importmappings {

// The mapping remembered for a header of these column names, if any.
std::optional<std::vector<int>> Recall(const std::vector<std::string>& names);
void Remember(const std::vector<std::string>& names, const std::vector<int>& fields);

} // namespace importmappings
