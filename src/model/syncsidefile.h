#pragma once
// The side file "<data file>.sync": the sync identities of the data file's
// contacts (by position) and the agreed state of the folder, kept beside the data
// file because its 29 fields stay as they are. Text, one record a line:
//
//     pelmora-sync 2
//     data <hash of the data file's bytes> <number of contacts>
//     folder <path>                                  the folder of the agreed state (if known)
//     contact <uid> <file name> <agreed hash>        one per contact, in order
//     file <file name> <hash of its bytes>           the agreed folder state
//
// fields separated by a tab, each percent-encoded where it holds a tab, a line
// break, a control character or '%'. Parsing refuses anything malformed, and
// every file name must be safe (IsSafeFileName). Version 1 had no folder line and
// is still read. Standard C++ only.

#include "model/syncidentity.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// File name -> synchash::BytesHash of its bytes.
using FolderHashes = std::map<std::string, std::string, std::less<>>;

// Whether stem may name a card in the folder ("<stem>.vcf"): not empty, at most
// kMaxStemBytes, valid UTF-8, no '/' or '\', no control characters, not
// beginning with '.' (which also refuses "." and ".."). A UID that fails gets
// a new file name.
inline constexpr std::size_t kMaxStemBytes = 200;
bool IsSafeFileStem(std::string_view stem);
// A safe stem followed by ".vcf".
bool IsSafeFileName(std::string_view name);

struct SyncSideFile {
    std::string dataHash;   // synchash::BytesHash of the data file as saved
    std::size_t count = 0;  // its contacts
    std::vector<SyncIdentity> identities; // count of them
    FolderHashes agreed;    // the folder as it was when both sides last agreed
    std::string folder;     // the path of that folder (UTF-8); empty: not known

    bool operator==(const SyncSideFile&) const = default;

    // Whether this side file belongs to the data file with these bytes and contacts.
    bool Matches(std::string_view dataHash, std::size_t count) const;

    std::string Write() const;
    // Nothing when text is not a well-formed side file.
    static std::optional<SyncSideFile> Parse(std::string_view text);
};
