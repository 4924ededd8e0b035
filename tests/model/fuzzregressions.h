#pragma once
// The inputs the fuzzers found, kept in fuzz/regressions/ (each a fault once),
// for the unit tests that replay them.
#include "support/fixtures.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The regressions whose file names begin with prefix, each with its bytes.
inline std::vector<std::pair<std::filesystem::path, std::string>> FuzzRegressions(std::string_view prefix)
{
    const std::filesystem::path dir = std::filesystem::path(PELMORA_FIXTURES_DIR) / "../../fuzz/regressions";
    std::vector<std::pair<std::filesystem::path, std::string>> regressions;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.path().filename().string().starts_with(prefix))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        regressions.emplace_back(entry.path(), std::string{std::istreambuf_iterator<char>(in), {}});
    }
    return regressions;
}
