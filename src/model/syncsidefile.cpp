/*
 * Turns a sync side file into tab-separated text and back. Write puts out the header, the data
 * line, the folder if known, then the contacts and the agreed files; Parse expects exactly that
 * order and gives up at the first line that breaks it. Both rely on the same percent encoding,
 * which keeps tabs and line feeds out of the fields, so that Parse can cut lines and fields first
 * and decode afterwards. File names are therefore checked in their decoded form.
 */
#include "model/syncsidefile.h"

#include "model/asciitext.h"
#include "model/utf8text.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view kFirstLine = "pelmora-sync 2";
// Without the folder line.
constexpr std::string_view kFirstLineVersion1 = "pelmora-sync 1";
constexpr std::string_view kVcfSuffix = ".vcf";

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// '%' has to be encoded as well, or a field holding the text "%09" would come back as a tab.
bool NeedsEscape(unsigned char c) { return IsControl(c) || c == '%'; }

// Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable. A tab becomes "%09", and "50%"
// becomes "50%25".
void AppendField(std::string& out, std::string_view field)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
}

// Decodes one field; nothing when it is malformed (a stray '%', a byte that
// should have been encoded).
std::optional<std::string> DecodeField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '%') {
            // Both digits must lie inside the field: "%4" has size 2, so 0 + 2 >= 2 refuses it,
            // while "%41" passes.
            if (i + 2 >= field.size())
                return std::nullopt;
            const int high = asciitext::HexValue(field[i + 1]);
            const int low = asciitext::HexValue(field[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (IsControl(static_cast<unsigned char>(c))) {
            return std::nullopt;
        } else {
            out += c;
        }
    }
    return out;
}

// Empty parts are kept, so a contact without file name and hash still splits into four parts. The
// parts are views and live no longer than the text behind line.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t tab = line.find('\t');
        parts.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return parts;
        line.remove_prefix(tab + 1);
    }
}

bool IsHash(std::string_view text)
{
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

std::optional<std::size_t> ParseCount(std::string_view text)
{
    std::size_t value = 0;
    // from_chars skips no blanks, takes no sign for an unsigned type and reports overflow as an
    // error; comparing end refuses trailing text such as "12x".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

bool IsSafeFileStem(std::string_view stem)
{
    if (stem.empty() || stem.size() > kMaxStemBytes || stem.front() == '.' || !utf8text::IsValid(stem))
        return false;
    return std::none_of(stem.begin(), stem.end(), [](char c) {
        return c == '/' || c == '\\' || IsControl(static_cast<unsigned char>(c));
    });
}

bool IsSafeFileName(std::string_view name)
{
    // The suffix is matched with its case, so "a.VCF" is refused, and so is ".vcf" without a stem.
    return name.size() > kVcfSuffix.size() && name.ends_with(kVcfSuffix)
        && IsSafeFileStem(name.substr(0, name.size() - kVcfSuffix.size()));
}

bool SyncSideFile::Matches(std::string_view hash, std::size_t contacts) const
{
    return dataHash == hash && count == contacts && identities.size() == contacts;
}

std::string SyncSideFile::Write() const
{
    std::string out;
    out.reserve(64 + identities.size() * 96 + agreed.size() * 64);
    out.append(kFirstLine).append("\n");
    // The line states count, not identities.size(): the two must be equal, or Parse refuses the
    // text. The hash goes out unencoded, as Parse accepts only hex digits there.
    out.append("data\t").append(dataHash).append("\t").append(std::to_string(count)).append("\n");
    // Parse refuses a folder line with an empty path, so an unknown folder gets no line at all.
    if (!folder.empty()) {
        out.append("folder\t");
        AppendField(out, folder);
        out += '\n';
    }
    for (const SyncIdentity& identity : identities) {
        out.append("contact\t");
        AppendField(out, identity.uid);
        out += '\t';
        AppendField(out, identity.fileName);
        out += '\t';
        AppendField(out, identity.agreedHash);
        out += '\n';
    }
    for (const auto& [name, hash] : agreed) {
        out.append("file\t");
        AppendField(out, name);
        out += '\t';
        AppendField(out, hash);
        out += '\n';
    }
    return out;
}

std::optional<SyncSideFile> SyncSideFile::Parse(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt; // every line ends with its line feed: a cut file is refused
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() < 2 || (lines[0] != kFirstLine && lines[0] != kFirstLineVersion1))
        return std::nullopt;
    const std::vector<std::string_view> data = SplitTabs(lines[1]);
    if (data.size() != 3 || data[0] != "data" || !IsHash(data[1]))
        return std::nullopt;

    SyncSideFile side;
    std::size_t first = 2; // the first contact line
    // Only version 2 may have this line, and only here; in a version 1 text it is taken for a
    // contact or file line and refused.
    if (lines[0] == kFirstLine && lines.size() > first && lines[first].starts_with("folder\t")) {
        const std::vector<std::string_view> parts = SplitTabs(lines[first]);
        auto folder = parts.size() == 2 ? DecodeField(parts[1]) : std::nullopt;
        if (!folder || folder->empty())
            return std::nullopt;
        side.folder = std::move(*folder);
        ++first;
    }
    const std::optional<std::size_t> count = ParseCount(data[2]);
    // Each contact has a line of its own: a count beyond them is malformed.
    if (!count || *count > lines.size() - first)
        return std::nullopt;

    side.dataHash = std::string(data[1]);
    side.count = *count;
    // The count has been held against the lines by now, so a huge number in the text cannot ask
    // for that much memory. With five lines, one of them the folder's, first is 3 and at most two
    // contacts pass.
    side.identities.reserve(*count);
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::vector<std::string_view> parts = SplitTabs(lines[i]);
        // Position decides what a line must be: the first count lines are contacts, all later ones
        // files.
        const bool contactLine = side.identities.size() < *count;
        if (contactLine) {
            if (parts.size() != 4 || parts[0] != "contact")
                return std::nullopt;
            auto uid = DecodeField(parts[1]);
            auto fileName = DecodeField(parts[2]);
            auto hash = DecodeField(parts[3]);
            // Only the uid is required; file name and hash may each be empty.
            if (!uid || uid->empty() || !fileName || !hash || (!fileName->empty() && !IsSafeFileName(*fileName))
                || (!hash->empty() && !IsHash(*hash)))
                return std::nullopt;
            side.identities.push_back({std::move(*uid), std::move(*fileName), std::move(*hash)});
            continue;
        }
        if (parts.size() != 3 || parts[0] != "file")
            return std::nullopt;
        // emplace reports a name already present, so a file listed twice refuses the whole text.
        // The conditions run in order, and the name is moved only after its checks.
        auto name = DecodeField(parts[1]);
        auto hash = DecodeField(parts[2]);
        // An empty hash marks a card written that must be read again.
        if (!name || !IsSafeFileName(*name) || !hash || (!hash->empty() && !IsHash(*hash))
            || !side.agreed.emplace(std::move(*name), std::move(*hash)).second)
            return std::nullopt;
    }
    if (side.identities.size() != *count)
        return std::nullopt;
    return side;
}
