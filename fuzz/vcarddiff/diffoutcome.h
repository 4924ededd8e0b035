#pragma once
// What one side of the differential check tells of an input, in plain types that
// both versions of the reader fill alike.
#include "model/person.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcarddiff {

struct Input {
    std::string_view file;
    std::size_t window = 0; // a small read window
    CPerson made;           // a contact to merge onto the card
    unsigned pick = 0;      // which of the card's fields the mixed contact takes from made
};

using Skips = std::vector<std::pair<std::string, std::size_t>>;

struct Import {
    std::vector<CPerson> persons;
    Skips skipped;
    std::size_t bytesRead = 0;
    bool readError = false;
    bool operator==(const Import&) const = default;
};

struct PropertyOutcome {
    std::string group, name, value;
    std::vector<std::pair<std::string, std::string>> params;
    std::string text;                       // vcardfields::Text
    std::vector<std::string> escaped;       // vcardfields::EscapedComponents
    std::string nameTitles;                 // vcardfields::NameTitles
    bool uri = false, preferred = false, composed = false;
    bool operator==(const PropertyOutcome&) const = default;
};

struct LineOutcome {
    std::size_t begin = 0, end = 0;
    std::string group, name;
    std::uint32_t fields = 0;
    bool composedName = false, preferred = false;
    std::string writtenHead;                // VCardReader::WrittenHead of its bytes
    std::vector<std::size_t> partEnds;      // VCardReader::HeadPartEnd from each of its first positions
    bool operator==(const LineOutcome&) const = default;
};

struct CardOutcome {
    CPerson person;
    std::size_t bytesRead = 0;
    std::size_t cardBegin = 0, cardEnd = 0, beginLineBegin = 0, beginLineEnd = 0;
    bool hasEnd = false;
    std::size_t endLineBegin = 0, endLineEnd = 0;
    std::vector<LineOutcome> lines;
    std::vector<std::pair<std::size_t, std::size_t>> versions;
    int version = 0;
    std::string uid, nameTitles;
    std::size_t unclosedNested = 0;
    std::vector<PropertyOutcome> properties;
    bool operator==(const CardOutcome&) const = default;
};

struct SyncOutcome {
    bool parsed = false;
    CPerson person;
    std::string uid;
    std::vector<std::string> merged; // merges of several contacts, and merges of those again
    std::vector<bool> readsBack;
    bool operator==(const SyncOutcome&) const = default;
};

struct Outcome {
    Import import;                 // AppendCards, normal window, with a charset converter
    Import smallWindow;            // the same through the small window
    std::vector<std::size_t> progress; // BytesRead after each ReadCard
    std::vector<CardOutcome> cards;    // ReadCard with a layout, normal window
    std::vector<CardOutcome> smallWindowCards;
    bool looksLikeVCard = false;
    SyncOutcome sync;
    bool operator==(const Outcome&) const = default;
};

Outcome BaselineOutcome(const Input& input);
Outcome CurrentOutcome(const Input& input);

} // namespace vcarddiff
