#include "model/vcardwriter.h"

#include "model/utf8text.h"
#include "model/vcardfields.h"

#include <cstdint>
#include <initializer_list>
#include <unordered_map>

namespace vcardwriter {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
// Octets of a content line before its CR LF; a continuation line spends one of
// them on the leading space.
constexpr std::size_t kLineOctets = 75;

std::string FieldText(const CPerson& person, int id)
{
    return utf8text::FromText(person.Field(id));
}

void AppendProperty(std::string& out, std::string_view nameAndParams, std::string_view value)
{
    std::string line;
    line.reserve(nameAndParams.size() + 1 + value.size());
    line.append(nameAndParams).append(":").append(value);
    AppendFolded(line, out);
}

// A text property, left out when the field is empty.
void AppendText(std::string& out, std::string_view nameAndParams, const CPerson& person, int id)
{
    const std::string text = FieldText(person, id);
    if (!text.empty())
        AppendProperty(out, nameAndParams, Escape(text));
}

// The components escaped one by one and joined with ";".
std::string Structured(std::initializer_list<std::string_view> components)
{
    std::string value;
    bool first = true;
    for (std::string_view component : components) {
        if (!first)
            value += ';';
        first = false;
        value += Escape(component);
    }
    return value;
}

bool AllEmpty(const CPerson& person, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (!person.Field(id).empty())
            return false;
    return true;
}

void AppendAddress(std::string& out, std::string_view type, const CPerson& person, int street, int city,
                   int postalCode, int state, int country)
{
    if (AllEmpty(person, {street, city, postalCode, state, country}))
        return;
    // Post office box; extended address; street; locality; region; postal code; country.
    AppendProperty(out, std::string("ADR;TYPE=").append(type),
                   Structured({"", "", FieldText(person, street), FieldText(person, city), FieldText(person, state),
                               FieldText(person, postalCode), FieldText(person, country)}));
}

// The display name the card needs when the contact has none of its own.
std::string ComposedName(const CPerson& person)
{
    std::string name;
    for (int id : {CPerson::FirstName, CPerson::MiddleName, CPerson::LastName}) {
        const std::string part = FieldText(person, id);
        if (part.empty())
            continue;
        if (!name.empty())
            name += ' ';
        name += part;
    }
    for (int id : {CPerson::Company, CPerson::Email, CPerson::Nickname})
        if (name.empty())
            name = FieldText(person, id);
    return name;
}

// The content hash of a contact: two 64-bit FNV-1a hashes over the fields with
// different offset bases, the UID's two halves, worked out in one pass. Each
// field is preceded by its length so that moving bytes from one field to the
// next changes the result.
struct ContentHash {
    std::uint64_t high = 0xCBF29CE484222325ULL;
    std::uint64_t low = 0x84222325CBF29CE4ULL;
};

// A final avalanche so that the two halves do not share their low bits' patterns.
std::uint64_t Avalanche(std::uint64_t hash)
{
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 33;
    return hash;
}

ContentHash HashContent(const CPerson& person)
{
    constexpr std::uint64_t kPrime = 0x100000001B3ULL;
    ContentHash hash;
    auto mix = [&hash](unsigned char byte) {
        hash.high = (hash.high ^ byte) * kPrime;
        hash.low = (hash.low ^ byte) * kPrime;
    };
    for (const std::string_view field : person.AllFields()) {
        for (int shift = 0; shift < 64; shift += 8)
            mix(static_cast<unsigned char>(static_cast<std::uint64_t>(field.size()) >> shift));
        for (char c : field)
            mix(static_cast<unsigned char>(c));
    }
    return {Avalanche(hash.high), Avalanche(hash.low)};
}

std::string UidOf(ContentHash hash, std::size_t occurrence)
{
    const std::uint64_t high = hash.high;
    std::uint64_t low = hash.low;
    if (occurrence > 0)
        low ^= (occurrence + 1) * 0x9E3779B97F4A7C15ULL;
    unsigned char bytes[16];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
    }
    // Shaped as a version-8 (application-defined) UUID.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x80);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string uid = "urn:uuid:";
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            uid += '-';
        uid += kHex[bytes[i] >> 4];
        uid += kHex[bytes[i] & 0x0F];
    }
    return uid;
}

void AppendCardWithUid(const CPerson& person, std::string& out, const std::string& uid)
{
    AppendFolded("BEGIN:VCARD", out);
    AppendFolded("VERSION:3.0", out);
    AppendProperty(out, "N",
                   Structured({FieldText(person, CPerson::LastName), FieldText(person, CPerson::FirstName),
                               FieldText(person, CPerson::MiddleName), "", ""}));
    if (person.Field(CPerson::Name).empty())
        AppendProperty(out, std::string("FN;").append(vcardfields::kComposedParam).append("=TRUE"), Escape(ComposedName(person)));
    else
        AppendText(out, "FN", person, CPerson::Name);
    AppendText(out, "NICKNAME", person, CPerson::Nickname);
    AppendText(out, "EMAIL;TYPE=INTERNET", person, CPerson::Email);
    AppendText(out, "TEL;TYPE=HOME,VOICE", person, CPerson::HomePhone);
    AppendText(out, "TEL;TYPE=HOME,FAX", person, CPerson::HomeFax);
    AppendText(out, "TEL;TYPE=CELL", person, CPerson::Cellular);
    AppendText(out, "TEL;TYPE=WORK,VOICE", person, CPerson::BusinessPhone);
    AppendText(out, "TEL;TYPE=WORK,FAX", person, CPerson::BusinessFax);
    AppendText(out, "TEL;TYPE=PAGER", person, CPerson::Pager);
    AppendAddress(out, "HOME", person, CPerson::HomeStreet, CPerson::HomeCity, CPerson::HomePostalCode,
                  CPerson::HomeState, CPerson::HomeCountry);
    AppendAddress(out, "WORK", person, CPerson::BusinessStreet, CPerson::BusinessCity, CPerson::BusinessPostalCode,
                  CPerson::BusinessState, CPerson::BusinessCountry);
    AppendText(out, "URL;TYPE=HOME", person, CPerson::PersonalWebPage);
    AppendText(out, "URL;TYPE=WORK", person, CPerson::BusinessWebPage);
    if (!AllEmpty(person, {CPerson::Company, CPerson::Department}))
        AppendProperty(out, "ORG",
                       Structured({FieldText(person, CPerson::Company), FieldText(person, CPerson::Department)}));
    AppendText(out, "TITLE", person, CPerson::JobTitle);
    AppendText(out, vcardfields::kOfficeLocation, person, CPerson::OfficeLocation);
    AppendText(out, "NOTE", person, CPerson::Notes);
    AppendProperty(out, "UID", uid);
    AppendFolded("END:VCARD", out);
}

} // namespace

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ',': out += "\\,"; break;
        case ';': out += "\\;"; break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\n";
            break;
        case '\n': out += "\\n"; break;
        default: out += c; break;
        }
    }
    return out;
}

void AppendFolded(std::string_view line, std::string& out)
{
    std::size_t limit = kLineOctets;
    bool first = true;
    while (!line.empty()) {
        if (!first)
            out += ' ';
        std::size_t cut = utf8text::CutPoint(line, limit);
        if (cut == 0) // not UTF-8 at the cut: never leave a line without progress
            cut = std::min(limit, line.size());
        out.append(line.substr(0, cut));
        out += kLineBreak;
        line.remove_prefix(cut);
        first = false;
        limit = kLineOctets - 1;
    }
    if (first)
        out += kLineBreak;
}

std::string ContentUid(const CPerson& person, std::size_t occurrence)
{
    return UidOf(HashContent(person), occurrence);
}

void AppendCard(const CPerson& person, std::string& out, std::size_t occurrence)
{
    AppendCardWithUid(person, out, ContentUid(person, occurrence));
}


std::string Write(std::span<const CPerson> persons)
{
    std::string out;
    // Occurrences of equal contacts, found by their content hash (equal contacts
    // have equal hashes; a collision only counts a contact one higher).
    std::unordered_map<std::uint64_t, std::size_t> seen;
    for (const CPerson& person : persons) {
        const ContentHash hash = HashContent(person);
        AppendCardWithUid(person, out, UidOf(hash, seen[hash.high]++));
    }
    return out;
}

} // namespace vcardwriter
