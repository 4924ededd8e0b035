#include "model/vcardfields.h"

#include "model/asciitext.h"
#include "model/utf8text.h"
#include "model/vcardwriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace vcardfields {

namespace {

using Property = VCardReader::Property;

constexpr std::string_view kLineBreak = "\r\n";

using asciitext::EqualsNoCase;
using asciitext::Lower;
using asciitext::StartsWithNoCase;
using asciitext::Upper;
using asciitext::UpperCase;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Upper(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether text holds a backslash or a line-break byte; one pass, where
// find_first_of would search the set once per character.
bool HasEscapeOrLineBreak(std::string_view text)
{
    for (char c : text)
        if (c == '\\' || c == '\r' || c == '\n')
            return true;
    return false;
}

// "=XX" is a byte; anything else, a stray "=" too, stays as it is. Soft line
// breaks were removed while the lines were joined.
std::string DecodeQuotedPrintable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

// Characters outside the alphabet (white space of the folding, padding) are passed over.
std::string DecodeBase64(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int value = Base64Value(c);
        if (value < 0)
            continue;
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// \n and \N a line break, \\ \, \; \: the character; other backslashes stay.
std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 'N') {
                out += kLineBreak;
                ++i;
                continue;
            }
            if (next == '\\' || next == ',' || next == ';' || next == ':') {
                out += next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Every line break, whatever its form, becomes CR LF (what the editors use).
std::string NormaliseLineBreaks(std::string text)
{
    if (text.find_first_of("\r\n") == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += kLineBreak;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string ParamValue(const Property& property, std::string_view name)
{
    for (const auto& [paramName, value] : property.params)
        if (paramName == name)
            return value;
    return {};
}

bool HasParam(const Property& property, std::string_view name)
{
    for (const auto& param : property.params)
        if (param.first == name)
            return true;
    return false;
}

// Splits text at every unescaped separator.
std::vector<std::string_view> SplitUnescaped(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

class Decoder final {
public:
    Decoder(const Property& property, const VCardReader::CharsetConverter& convert)
        : m_convert(convert)
    {
        const std::string encoding = Encoding(property);
        m_quotedPrintable = encoding == "QUOTED-PRINTABLE";
        m_base64 = encoding == "BASE64" || encoding == "B";
        m_charset = UpperCase(ParamValue(property, "CHARSET"));
        m_utf8 = m_charset.empty() || m_charset == "UTF-8" || m_charset == "UTF8" || m_charset == "US-ASCII"
              || m_charset == "ASCII";
    }

    // Whether raw values need no decoding but the escapes.
    bool IsPlain() const { return !m_quotedPrintable && !m_base64 && m_utf8 && m_charset.empty(); }

    // One value (or one component of a structured value), raw as written.
    std::string Decode(std::string_view raw) const
    {
        // Most values are plain UTF-8 text with nothing to decode.
        if (!m_quotedPrintable && !m_base64 && m_utf8 && !HasEscapeOrLineBreak(raw)
            && utf8text::IsValid(raw))
            return std::string(raw);
        std::string bytes = m_quotedPrintable ? Unescape(DecodeQuotedPrintable(raw))
                          : m_base64          ? DecodeBase64(raw)
                                              : Unescape(raw);
        // Unescaping writes CR LF; other line-break bytes come from a transfer
        // encoding, a character set, or a stray CR in the line.
        const bool lineBreakBytes = m_quotedPrintable || m_base64 || !m_utf8
                                 || raw.find_first_of("\r\n") != std::string_view::npos;
        std::string text = ToUtf8(std::move(bytes));
        return lineBreakBytes ? NormaliseLineBreaks(std::move(text)) : text;
    }

private:
    // bytes itself when it is valid UTF-8, else read as Windows-1252.
    static std::string Utf8OrWindows1252(std::string bytes)
    {
        if (utf8text::IsValid(bytes))
            return bytes;
        return utf8text::FromWindows1252(bytes);
    }

    std::string ToUtf8(std::string bytes) const
    {
        if (m_utf8)
            return Utf8OrWindows1252(std::move(bytes));
        if (m_charset == "ISO-8859-1" || m_charset == "ISO8859-1" || m_charset == "LATIN1")
            return utf8text::FromLatin1(bytes);
        if (m_charset == "WINDOWS-1252" || m_charset == "CP1252")
            return utf8text::FromWindows1252(bytes);
        std::string converted;
        if (m_convert && m_convert(m_charset, bytes, converted))
            return Utf8OrWindows1252(std::move(converted));
        return Utf8OrWindows1252(std::move(bytes));
    }

    const VCardReader::CharsetConverter& m_convert;
    bool m_quotedPrintable = false;
    bool m_base64 = false;
    bool m_utf8 = true;
    std::string m_charset;
};

// Whether the property has the TYPE type (given in lower case), however the
// version spells it: TYPE=home,work, TYPE=HOME;TYPE=WORK, bare HOME;WORK, quoted lists.
bool HasType(const Property& property, std::string_view type)
{
    for (const auto& [name, value] : property.params) {
        if (!name.empty() && name != "TYPE")
            continue;
        std::string_view rest = value;
        for (;;) {
            const std::size_t comma = rest.find(',');
            if (EqualsNoCase(rest.substr(0, comma), type))
                return true;
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
    return false;
}

// How strongly a property is preferred: PREF=n of version 4.0, or a "pref" type
// (1); properties without preference rank last.
constexpr int kNoPreference = 1000;

int PrefRank(const Property& property)
{
    constexpr int kNone = kNoPreference;
    const std::string pref = ParamValue(property, "PREF");
    if (!pref.empty()) {
        int rank = kNone;
        const auto [end, error] = std::from_chars(pref.data(), pref.data() + pref.size(), rank);
        if (error == std::errc() && rank >= 1 && rank < kNone)
            return rank;
        return 1;
    }
    return HasType(property, "pref") ? 1 : kNone;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        if (!out.empty())
            out += separator;
        out += part;
    }
    return out;
}

// Labels of the notes lines for what has no field of its own.
struct NotesLabel {
    std::string_view property;
    std::string_view label;
};
constexpr NotesLabel kNotesLabels[] = {
    {"BDAY", "Birthday"},
    {"ANNIVERSARY", "Anniversary"},
    {"ROLE", "Role"},
    {"CATEGORIES", "Categories"},
    {"IMPP", "Instant messaging"},
    {"GEO", "Position"},
    {"TZ", "Time zone"},
    {"GENDER", "Gender"},
    {"LANG", "Language"},
    {"RELATED", "Related"},
    {"MEMBER", "Member"},
    {"FBURL", "Free/busy"},
    {"CALURI", "Calendar"},
    {"CALADRURI", "Calendar requests"},
    {"LABEL", "Address label"},
};

// Machine data of the card itself, not of the person: read and dropped.
constexpr std::string_view kIgnored[] = {
    "PRODID", "REV", "UID", "SOURCE", "NAME", "PROFILE", "SORT-STRING", "CLIENTPIDMAP",
    "KIND", "CLASS", "XML", "MAILER",
};

std::string LabelFor(std::string_view property)
{
    for (const NotesLabel& entry : kNotesLabels)
        if (entry.property == property)
            return std::string(entry.label);
    // An unknown property of a later standard: its name in ordinary capitals.
    std::string label(property);
    std::transform(label.begin(), label.end(), label.begin(), Lower);
    if (!label.empty())
        label[0] = Upper(label[0]);
    return label;
}

// The Apple form "_$!<Mobile>!$_" of a standard label, or a label of the user's own.
std::string CleanAppleLabel(std::string label)
{
    if (label.starts_with("_$!<") && label.ends_with(">!$_"))
        return label.substr(4, label.size() - 8);
    return label;
}

class Placer final {
public:
    Placer(std::span<const Property> card, const VCardReader::CharsetConverter& convert, CPerson& person,
           std::vector<std::uint32_t>* fields)
        : m_card(card), m_convert(convert), m_person(person), m_fields(fields)
    {
        for (const Property& property : card)
            if (property.name == kAppleLabel && !property.group.empty())
                m_groupLabels.emplace_back(UpperCase(property.group), Text(property));
    }

    void Run()
    {
        // Preferred addresses and numbers first, so that they win the fields; the
        // rest in the order of the card (most cards prefer nothing, and then
        // nothing is collected).
        std::vector<std::pair<int, const Property*>> preferred;
        for (const Property& property : m_card) {
            const std::string_view name = property.name;
            if (name == "ADR")
                m_hasAddress = true;
            if (name == "EMAIL" || name == "TEL" || name == "ADR" || name == "URL")
                if (const int rank = PrefRank(property); rank < kNoPreference)
                    preferred.emplace_back(rank, &property);
        }
        std::stable_sort(preferred.begin(), preferred.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [rank, property] : preferred)
            PlaceOne(*property);
        for (const Property& property : m_card)
            if (std::none_of(preferred.begin(), preferred.end(), [&](const auto& p) { return p.second == &property; }))
                PlaceOne(property);

        std::string notes = Join(m_notes, kLineBreak);
        const std::string extra = Join(m_extra, kLineBreak);
        if (!notes.empty() && !extra.empty())
            notes += kLineBreak;
        notes += extra;
        m_person.SetField(CPerson::Notes, notes);
    }

private:
    std::string Text(const Property& property) const
    {
        return Decoder(property, m_convert).Decode(property.value);
    }

    // The components of a structured value (split at ';'), each a list (split at
    // ',' when lists is set) joined with listSeparator.
    std::vector<std::string> Components(const Property& property, bool lists, std::string_view listSeparator) const
    {
        const Decoder decoder(property, m_convert);
        std::vector<std::string> components;
        for (std::string_view raw : SplitUnescaped(property.value, ';')) {
            if (!lists || raw.find(',') == std::string_view::npos) {
                components.push_back(decoder.Decode(raw));
                continue;
            }
            std::vector<std::string> values;
            for (std::string_view value : SplitUnescaped(raw, ','))
                values.push_back(decoder.Decode(value));
            components.push_back(Join(values, listSeparator));
        }
        return components;
    }

    static std::string Component(const std::vector<std::string>& components, std::size_t index)
    {
        return index < components.size() ? components[index] : std::string();
    }

    std::string GroupLabel(const Property& property) const
    {
        if (property.group.empty())
            return {};
        const std::string group = UpperCase(property.group);
        for (const auto& [name, label] : m_groupLabels)
            if (name == group)
                return CleanAppleLabel(label);
        return {};
    }

    void AddExtra(const Property& property, std::string_view label, const std::string& value)
    {
        // Read for the sync folder, what has no field stays in the card.
        if (value.empty() || m_fields != nullptr)
            return;
        const std::string own = GroupLabel(property);
        m_extra.push_back((own.empty() ? std::string(label) : own) + ": " + value);
    }

    bool IsEmpty(int field) const { return m_person.Field(field).empty(); }

    // Puts value into the first empty one of fields, else into the notes.
    void Set(const Property& property, std::initializer_list<int> fields, std::string_view label,
             const std::string& value)
    {
        if (value.empty())
            return;
        for (int field : fields)
            if (IsEmpty(field)) {
                Fill(property, field, value);
                return;
            }
        AddExtra(property, label, value);
    }

    void Fill(const Property& property, int field, std::string_view value)
    {
        m_person.SetField(field, value);
        if (m_fields != nullptr)
            (*m_fields)[static_cast<std::size_t>(&property - m_card.data())] |= 1u << (field - 1);
    }

    // Read for the sync folder, only the first property of a name is placed (a
    // later N or ORG would fill only what the first left free, and a rewrite of
    // the contact's N or ORG could then not keep it whole).
    bool IsFirstOfName(const Property& property) const
    {
        for (const Property& other : m_card) {
            if (&other == &property)
                return true;
            if (other.name == property.name)
                return false;
        }
        return true;
    }

    void PlaceOne(const Property& property)
    {
        // Views compare their sizes first, which spares most of the comparisons.
        const std::string_view name = property.name;
        if (m_fields != nullptr && (name == "N" || name == "ORG") && !IsFirstOfName(property))
            return;
        if (name == "N")
            PlaceName(property);
        else if (name == "FN") {
            // A display name our own writer composed for a contact that had none.
            if (!HasParam(property, kComposedParam))
                Set(property, {CPerson::Name}, "Name", Text(property));
        }
        else if (name == "NICKNAME")
            Set(property, {CPerson::Nickname}, "Nickname", Join(Components(property, true, ", "), ", "));
        else if (name == "EMAIL")
            Set(property, {CPerson::Email}, "E-mail", Text(property));
        else if (name == "TEL")
            PlacePhone(property);
        else if (name == "ADR")
            PlaceAddress(property);
        else if (name == "URL")
            PlaceWebPage(property);
        else if (name == "ORG")
            PlaceOrganisation(property);
        else if (name == "TITLE")
            Set(property, {CPerson::JobTitle}, "Job Title", Text(property));
        else if (name == kOfficeLocation)
            Set(property, {CPerson::OfficeLocation}, "Office Location", Text(property));
        else if (name == "NOTE")
            AddNote(property, Text(property));
        else if (name == "LABEL") {
            // A formatted copy of an address; kept only when the card has no address.
            if (!m_hasAddress)
                AddExtra(property, LabelFor(name), Text(property));
        } else if (name == kAppleLabel || IsIgnored(name))
            return;
        else
            AddExtra(property, LabelFor(name), Text(property));
    }

    static bool IsIgnored(std::string_view name)
    {
        return std::find(std::begin(kIgnored), std::end(kIgnored), name) != std::end(kIgnored);
    }

    void AddNote(const Property& property, std::string text)
    {
        if (text.empty())
            return;
        m_notes.push_back(std::move(text));
        if (m_fields != nullptr)
            (*m_fields)[static_cast<std::size_t>(&property - m_card.data())] |= 1u << (CPerson::Notes - 1);
    }

    void PlaceName(const Property& property)
    {
        const std::vector<std::string> parts = Components(property, true, " ");
        Set(property, {CPerson::LastName}, "Last Name", Component(parts, 0));
        Set(property, {CPerson::FirstName}, "First Name", Component(parts, 1));
        Set(property, {CPerson::MiddleName}, "Middle Name", Component(parts, 2));
        // Titles are lists of words of their own, joined as a list.
        if (Component(parts, 3).empty() && Component(parts, 4).empty())
            return;
        const std::vector<std::string> titles = Components(property, true, ", ");
        AddExtra(property, "Name prefix", Component(titles, 3));
        AddExtra(property, "Name suffix", Component(titles, 4));
    }

    void PlacePhone(const Property& property)
    {
        std::string number = Text(property);
        if (IsUriValue(property) && StartsWithNoCase(number, "tel:"))
            number.erase(0, 4);
        const bool home = HasType(property, "home");
        const bool work = HasType(property, "work");
        const bool fax = HasType(property, "fax");
        if (HasType(property, "cell") || HasType(property, "car"))
            Set(property, {CPerson::Cellular}, "Cellular", number);
        else if (HasType(property, "pager"))
            Set(property, {CPerson::Pager}, "Pager", number);
        else if (fax && home)
            Set(property, {CPerson::HomeFax}, "Home Fax", number);
        else if (fax && work)
            Set(property, {CPerson::BusinessFax}, "Business Fax", number);
        else if (fax)
            Set(property, {CPerson::HomeFax, CPerson::BusinessFax}, "Fax", number);
        else if (home)
            Set(property, {CPerson::HomePhone}, "Home Phone", number);
        else if (work)
            Set(property, {CPerson::BusinessPhone}, "Business Phone", number);
        else
            Set(property, {CPerson::HomePhone, CPerson::BusinessPhone, CPerson::Cellular}, "Phone", number);
    }

    struct AddressFields {
        int street, city, region, postalCode, country;
    };
    static constexpr AddressFields kHomeAddress = {CPerson::HomeStreet, CPerson::HomeCity, CPerson::HomeState,
                                                   CPerson::HomePostalCode, CPerson::HomeCountry};
    static constexpr AddressFields kBusinessAddress = {CPerson::BusinessStreet, CPerson::BusinessCity,
                                                       CPerson::BusinessState, CPerson::BusinessPostalCode,
                                                       CPerson::BusinessCountry};

    bool IsFree(const AddressFields& fields) const
    {
        return IsEmpty(fields.street) && IsEmpty(fields.city) && IsEmpty(fields.region)
            && IsEmpty(fields.postalCode) && IsEmpty(fields.country);
    }

    void PlaceAddress(const Property& property)
    {
        // Components: post office box; extended address; street; locality; region;
        // postal code; country. Street lines (and the first two, when given) are
        // joined with line breaks.
        const std::vector<std::string> parts = Components(property, true, kLineBreak);
        const std::string street = Join({Component(parts, 2), Component(parts, 1), Component(parts, 0)}, kLineBreak);
        const std::string values[] = {street, Component(parts, 3), Component(parts, 4), Component(parts, 5),
                                      Component(parts, 6)};
        if (std::all_of(std::begin(values), std::end(values), [](const std::string& v) { return v.empty(); }))
            return;

        const AddressFields* target = nullptr;
        std::string_view label = "Address";
        if (HasType(property, "home")) {
            label = "Home Address";
            target = IsFree(kHomeAddress) ? &kHomeAddress : nullptr;
        } else if (HasType(property, "work")) {
            label = "Business Address";
            target = IsFree(kBusinessAddress) ? &kBusinessAddress : nullptr;
        } else {
            target = IsFree(kHomeAddress) ? &kHomeAddress : IsFree(kBusinessAddress) ? &kBusinessAddress : nullptr;
        }
        if (target != nullptr) {
            // The whole address is the property's, its empty parts too.
            Fill(property, target->street, values[0]);
            Fill(property, target->city, values[1]);
            Fill(property, target->region, values[2]);
            Fill(property, target->postalCode, values[3]);
            Fill(property, target->country, values[4]);
            return;
        }
        std::string oneLine = values[0];
        for (std::size_t at = oneLine.find(kLineBreak); at != std::string::npos; at = oneLine.find(kLineBreak, at))
            oneLine.replace(at, kLineBreak.size(), ", ");
        AddExtra(property, label, Join({oneLine, values[1], values[2], values[3], values[4]}, ", "));
    }

    void PlaceWebPage(const Property& property)
    {
        if (HasType(property, "work"))
            Set(property, {CPerson::BusinessWebPage}, "Business Web Page", Text(property));
        else
            Set(property, {CPerson::PersonalWebPage}, "Personal Web Page", Text(property));
    }

    void PlaceOrganisation(const Property& property)
    {
        const std::vector<std::string> units = Components(property, false, {});
        Set(property, {CPerson::Company}, "Company", Component(units, 0));
        const std::vector<std::string> rest(units.begin() + std::min<std::size_t>(1, units.size()), units.end());
        Set(property, {CPerson::Department}, "Department", Join(rest, ", "));
    }

    std::span<const Property> m_card;
    const VCardReader::CharsetConverter& m_convert;
    CPerson& m_person;
    std::vector<std::uint32_t>* m_fields; // read for the sync folder: the fields each property filled
    std::vector<std::pair<std::string, std::string>> m_groupLabels;
    bool m_hasAddress = false;
    std::vector<std::string> m_notes;
    std::vector<std::string> m_extra;
};

} // namespace

std::string Encoding(const Property& property)
{
    for (const auto& [name, value] : property.params) {
        if (name == "ENCODING")
            return UpperCase(value);
        if (name.empty()) {
            const std::string bare = UpperCase(value);
            if (bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT")
                return bare;
        }
    }
    return {};
}

void Place(std::span<const Property> card, const VCardReader::CharsetConverter& convert, CPerson& person,
           std::vector<std::uint32_t>* fields)
{
    if (fields != nullptr)
        fields->assign(card.size(), 0);
    Placer(card, convert, person, fields).Run();
}

bool IsComposedName(const Property& property) { return HasParam(property, kComposedParam); }

bool IsPreferred(const Property& property) { return PrefRank(property) < kNoPreference; }

std::string Text(const Property& property, const VCardReader::CharsetConverter& convert)
{
    return Decoder(property, convert).Decode(property.value);
}

std::vector<std::string> EscapedComponents(const Property& property, const VCardReader::CharsetConverter& convert)
{
    const std::vector<std::string_view> raw = SplitUnescaped(property.value, ';');
    const Decoder decoder(property, convert);
    std::vector<std::string> components;
    components.reserve(raw.size());
    for (std::string_view component : raw) {
        if (decoder.IsPlain()) {
            components.emplace_back(component);
            continue;
        }
        std::string escaped;
        const std::vector<std::string_view> items = SplitUnescaped(component, ',');
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                escaped += ',';
            escaped += vcardwriter::Escape(decoder.Decode(items[i]));
        }
        components.push_back(std::move(escaped));
    }
    return components;
}

std::string NameTitles(const Property& property, const VCardReader::CharsetConverter& convert)
{
    const std::vector<std::string> components = EscapedComponents(property, convert);
    std::string titles;
    for (std::size_t i = 3; i < components.size(); ++i) {
        if (i > 3)
            titles += ';';
        titles += components[i];
    }
    return titles;
}

bool IsUriValue(const Property& property) { return EqualsNoCase(ParamValue(property, "VALUE"), "uri"); }

} // namespace vcardfields
