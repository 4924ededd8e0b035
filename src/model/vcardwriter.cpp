/*
 * Turns contacts into card text in stages. ContactLines maps the fields to unfolded lines whose
 * values are already escaped, AppendLine joins the pieces of one line, and AppendFolded cuts it to
 * length and ends it. AppendCard frames those lines with the BEGIN, VERSION, UID and END lines.
 * The UID comes from two hashes of the fields plus an occurrence number, which Write counts per
 * hash to tell equal contacts apart. Nothing is kept between calls.
 */
#include "model/vcardwriter.h"

#include "model/synchash.h"
#include "model/utf8text.h"
#include "model/vcardfields.h"

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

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

// The value goes in as it is, so the caller escapes it first; folding counts the name, the colon
// and the value together.
void AppendProperty(std::string& out, std::string_view nameAndParams, std::string_view value)
{
    std::string line;
    line.reserve(nameAndParams.size() + 1 + value.size());
    line.append(nameAndParams).append(":").append(value);
    AppendFolded(line, out);
}

// The components escaped one by one and joined with ";".
std::string Structured(std::initializer_list<std::string_view> components)
{
    // Escaping before joining keeps a component's own semicolon apart from the separators: an
    // empty component followed by "a;b" becomes ";a\;b". Empty components still take their place,
    // since readers go by position.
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
    // Without any name part, the first of these fields that has text stands in; if all are empty,
    // the result is empty too.
    for (int id : {CPerson::Company, CPerson::Email, CPerson::Nickname})
        if (name.empty())
            name = FieldText(person, id);
    return name;
}

// The two FNV bases whose hashes make the content UID's two halves; the first
// is also the plain field hash that tells equal contacts apart in Write.
constexpr std::uint64_t kUidBasisHigh = 0xCBF29CE484222325ULL;
constexpr std::uint64_t kUidBasisLow = 0x84222325CBF29CE4ULL;

std::string UidOf(synchash::FieldsPair hash, std::size_t occurrence)
{
    const std::uint64_t high = hash.first;
    std::uint64_t low = hash.second;
    // The first occurrence keeps the plain hash, so ContentUid with its default argument gives the
    // UID that Write gives the first such contact. Later ones change only the low half: occurrence
    // 1 mixes in twice the constant, occurrence 2 three times.
    if (occurrence > 0)
        low ^= (occurrence + 1) * 0x9E3779B97F4A7C15ULL;
    unsigned char bytes[16];
    // Most significant byte first, whatever the machine's byte order: i = 0 shifts by 56, i = 7 by
    // 0. The UID text must not depend on the platform.
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
    }
    // Shaped as a version-8 (application-defined) UUID.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x80);
    // The top two bits become 10 and the lower six stay from the hash, so 0xFF turns into 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    return "urn:uuid:" + synchash::UuidText(bytes);
}

} // namespace

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    // A single pass over the input, so the backslashes added here are not escaped a second time.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ',': out += "\\,"; break;
        case ';': out += "\\;"; break;
        // CR LF is taken as one break and gives one "\n" escape; a lone CR or LF gives one as
        // well.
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
    // An ASCII line of 160 octets comes out as pieces of 75, 74 and 11, the last two each behind a
    // space.
    std::size_t limit = kLineOctets;
    bool first = true;
    while (!line.empty()) {
        if (!first)
            out += ' ';
        // The cut may fall short of the limit to keep a character whole: if octet 75 starts a
        // two-byte character, the piece ends after 74.
        std::size_t cut = utf8text::CutPoint(line, limit);
        if (cut == 0) // not UTF-8 at the cut: never leave a line without progress
            cut = std::min(limit, line.size());
        out.append(line.substr(0, cut));
        out += kLineBreak;
        line.remove_prefix(cut);
        first = false;
        limit = kLineOctets - 1;
    }
    // An empty line never enters the loop but still gets its line break.
    if (first)
        out += kLineBreak;
}

std::string ContentUid(const CPerson& person, std::size_t occurrence)
{
    return UidOf(synchash::Fields(person, kUidBasisHigh, kUidBasisLow), occurrence);
}

// N and FN are there for every contact, even an empty one; the other lines appear only when a
// field behind them has text. The fields mask of each line records which fields its value was
// taken from.
std::vector<Line> ContactLines(const CPerson& person)
{
    std::vector<Line> lines;
    using vcardfields::FieldBit;
    auto add = [&lines](std::string_view name, std::string_view params, std::string value, std::uint32_t fields) {
        lines.push_back({std::string(name), std::string(params), std::move(value), fields});
    };
    // A text property, left out when the field is empty.
    auto text = [&](std::string_view name, std::string_view params, int id) {
        const std::string value = FieldText(person, id);
        if (!value.empty())
            add(name, params, Escape(value), FieldBit(id));
    };
    // The parameters take the postal code before the state, while the value needs the state first;
    // both are int ids, so the compiler does not notice a swap.
    auto address = [&](std::string_view type, int street, int city, int postalCode, int state, int country) {
        if (AllEmpty(person, {street, city, postalCode, state, country}))
            return;
        // Post office box; extended address; street; locality; region; postal code; country.
        add("ADR", type,
            Structured({"", "", FieldText(person, street), FieldText(person, city), FieldText(person, state),
                        FieldText(person, postalCode), FieldText(person, country)}),
            FieldBit(street) | FieldBit(city) | FieldBit(postalCode) | FieldBit(state) | FieldBit(country));
    };

    // Five components even when all names are empty, which gives ";;;;".
    add("N", "",
        Structured({FieldText(person, CPerson::LastName), FieldText(person, CPerson::FirstName),
                    FieldText(person, CPerson::MiddleName), "", ""}),
        FieldBit(CPerson::LastName) | FieldBit(CPerson::FirstName) | FieldBit(CPerson::MiddleName));
    // A composed name is marked by a parameter and claims no fields, because its text is borrowed
    // from fields that other lines hold; Name itself stays empty.
    if (person.Field(CPerson::Name).empty())
        add("FN", std::string(";").append(vcardfields::kComposedParam).append("=TRUE"), Escape(ComposedName(person)), 0);
    else
        text("FN", "", CPerson::Name);
    text("NICKNAME", "", CPerson::Nickname);
    text("EMAIL", ";TYPE=INTERNET", CPerson::Email);
    text("TEL", ";TYPE=HOME,VOICE", CPerson::HomePhone);
    text("TEL", ";TYPE=HOME,FAX", CPerson::HomeFax);
    text("TEL", ";TYPE=CELL", CPerson::Cellular);
    text("TEL", ";TYPE=WORK,VOICE", CPerson::BusinessPhone);
    text("TEL", ";TYPE=WORK,FAX", CPerson::BusinessFax);
    text("TEL", ";TYPE=PAGER", CPerson::Pager);
    address(";TYPE=HOME", CPerson::HomeStreet, CPerson::HomeCity, CPerson::HomePostalCode, CPerson::HomeState,
            CPerson::HomeCountry);
    address(";TYPE=WORK", CPerson::BusinessStreet, CPerson::BusinessCity, CPerson::BusinessPostalCode,
            CPerson::BusinessState, CPerson::BusinessCountry);
    text("URL", ";TYPE=HOME", CPerson::PersonalWebPage);
    text("URL", ";TYPE=WORK", CPerson::BusinessWebPage);
    // A department without a company keeps its position behind the separator, as in ";Sales".
    if (!AllEmpty(person, {CPerson::Company, CPerson::Department}))
        add("ORG", "", Structured({FieldText(person, CPerson::Company), FieldText(person, CPerson::Department)}),
            FieldBit(CPerson::Company) | FieldBit(CPerson::Department));
    text("TITLE", "", CPerson::JobTitle);
    text(vcardfields::kOfficeLocation, "", CPerson::OfficeLocation);
    text("NOTE", "", CPerson::Notes);
    return lines;
}

// extraType directly follows the parameters, so ",pref" extends their last list: group "item1" and
// a home phone give "item1.TEL;TYPE=HOME,VOICE,pref:" and the value.
void AppendLine(const Line& line, std::string_view group, std::string_view extraType, std::string& out)
{
    std::string text;
    text.reserve(group.size() + line.name.size() + line.params.size() + extraType.size() + line.value.size() + 2);
    if (!group.empty())
        text.append(group).append(".");
    text.append(line.name).append(line.params).append(extraType).append(":").append(line.value);
    AppendFolded(text, out);
}

void AppendCard(const CPerson& person, std::string_view uid, std::string& out)
{
    AppendFolded("BEGIN:VCARD", out);
    AppendFolded("VERSION:3.0", out);
    for (const Line& line : ContactLines(person))
        AppendLine(line, {}, {}, out);
    AppendProperty(out, "UID", Escape(uid));
    AppendFolded("END:VCARD", out);
}

void AppendCard(const CPerson& person, std::string& out, std::size_t occurrence)
{
    AppendCard(person, ContentUid(person, occurrence), out);
}

std::string Write(std::span<const CPerson> persons)
{
    std::string out;
    // Occurrences of equal contacts, found by their content hash (equal contacts
    // have equal hashes; a collision only counts a contact one higher).
    std::unordered_map<std::uint64_t, std::size_t> seen;
    for (const CPerson& person : persons) {
        // Hashed once for both uses: the first half is the key in seen, and the pair makes the
        // UID.
        const synchash::FieldsPair hash = synchash::Fields(person, kUidBasisHigh, kUidBasisLow);
        // A new key starts at zero and the increment yields the old count, so equal contacts get
        // 0, 1, 2 in the order of persons.
        AppendCard(person, UidOf(hash, seen[hash.first]++), out);
    }
    return out;
}

} // namespace vcardwriter
