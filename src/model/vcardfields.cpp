#include "model/vcardfields.h"

#include "model/asciitext.h"
#include "model/vcardvalue.h"
#include "model/vcardwriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <memory_resource>

namespace vcardfields {

namespace {

using Property = VCardReader::Property;
using Views = std::pmr::vector<std::string_view>;
using vcardvalue::Decoder;
using vcardvalue::ParamValue;

constexpr std::string_view kLineBreak = "\r\n";

using asciitext::EqualsNoCase;
using asciitext::Lower;
using asciitext::StartsWithNoCase;
using asciitext::Upper;

// The scratch memory of one placement: a card's decoded values, their parts and
// the notes lines, on the stack unless the card is large.
class Scratch final {
public:
    std::pmr::memory_resource& Resource() { return m_resource; }

private:
    alignas(std::max_align_t) char m_buffer[4096];
    std::pmr::monotonic_buffer_resource m_resource{m_buffer, sizeof m_buffer};
};

bool HasParam(const Property& property, std::string_view name)
{
    return std::any_of(property.params.begin(), property.params.end(),
                       [&](const auto& param) { return param.name == name; });
}

// Whether the property has the TYPE type (given in lower case), however the
// version spells it: TYPE=home,work, TYPE=HOME;TYPE=WORK, bare HOME;WORK, quoted lists.
bool HasType(const Property& property, std::string_view type)
{
    for (const auto& [name, value] : property.params) {
        // A parameter without a name is the bare form. Bare encoding words pass through here too
        // and simply match no type.
        if (!name.empty() && name != "TYPE")
            continue;
        std::string_view rest = value;
        for (;;) {
            const std::size_t comma = rest.find(',');
            // When no comma is left, comma is npos and substr gives the whole rest, so a single
            // type and the last of a list need no code of their own. "home,work" is compared as
            // "home", then as "work".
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
    const std::string_view pref = ParamValue(property, "PREF");
    if (!pref.empty()) {
        int rank = kNone;
        const auto [end, error] = std::from_chars(pref.data(), pref.data() + pref.size(), rank);
        if (error == std::errc() && rank >= 1 && rank < kNone)
            return rank;
        return 1;
    }
    return HasType(property, "pref") ? 1 : kNone;
}

// The parts that are not empty, joined with separator, in scratch (or the one
// part itself).
std::string_view Join(std::span<const std::string_view> parts, std::string_view separator,
                      std::pmr::memory_resource& scratch)
{
    std::size_t size = 0;
    std::size_t nonEmpty = 0;
    std::string_view only;
    for (const std::string_view part : parts)
        if (!part.empty()) {
            size += (nonEmpty++ > 0 ? separator.size() : 0) + part.size();
            only = part;
        }
    if (nonEmpty <= 1)
        return only;
    char* out = static_cast<char*>(scratch.allocate(size, 1));
    std::size_t at = 0;
    for (const std::string_view part : parts) {
        if (part.empty())
            continue;
        if (at > 0) {
            std::memcpy(out + at, separator.data(), separator.size());
            at += separator.size();
        }
        std::memcpy(out + at, part.data(), part.size());
        at += part.size();
    }
    return {out, size};
}

std::string_view Join(std::initializer_list<std::string_view> parts, std::string_view separator,
                      std::pmr::memory_resource& scratch)
{
    return Join(std::span<const std::string_view>(parts.begin(), parts.size()), separator, scratch);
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

std::string_view LabelFor(std::string_view property, std::pmr::memory_resource& scratch)
{
    for (const NotesLabel& entry : kNotesLabels)
        if (entry.property == property)
            return entry.label;
    // An unknown property of a later standard: its name in ordinary capitals.
    if (property.empty())
        return {};
    char* label = static_cast<char*>(scratch.allocate(property.size(), 1));
    std::transform(property.begin(), property.end(), label, Lower);
    label[0] = Upper(label[0]);
    return {label, property.size()};
}

// The Apple form "_$!<Mobile>!$_" of a standard label, or a label of the user's own.
std::string_view CleanAppleLabel(std::string_view label)
{
    if (label.starts_with("_$!<") && label.ends_with(">!$_"))
        return label.substr(4, label.size() - 8);
    return label;
}

std::string_view Component(const Views& components, std::size_t index)
{
    return index < components.size() ? components[index] : std::string_view();
}

// The properties of one card placed in a contact's fields; the values are
// gathered as views and the contact is written once, at the end.
class Placer final {
public:
    Placer(std::span<const Property> card, const VCardReader::CharsetConverter& convert,
           std::vector<std::uint32_t>* fields, std::pmr::memory_resource& scratch)
        : m_card(card), m_convert(convert), m_fields(fields), m_scratch(scratch), m_groupLabels(&scratch),
          m_notes(&scratch), m_extra(&scratch), m_rawParts(&scratch), m_listItems(&scratch)
    {
        for (const Property& property : card)
            if (property.name == kAppleLabel && !property.group.empty())
                m_groupLabels.emplace_back(property.group, Text(property));
    }

    void Run(CPerson& person)
    {
        // Preferred addresses and numbers first, so that they win the fields; the
        // rest in the order of the card (most cards prefer nothing, and then
        // nothing is collected).
        std::pmr::vector<std::pair<int, const Property*>> preferred(&m_scratch);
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

        m_values[CPerson::Notes - 1] = Join({Join(m_notes, kLineBreak, m_scratch), Join(m_extra, kLineBreak, m_scratch)},
                                            kLineBreak, m_scratch);
        person.SetFields(m_values);
    }

private:
    std::string_view Text(const Property& property) const
    {
        return Decoder(property, m_convert, m_scratch).Decode(property.value);
    }

    // The components of a structured value (split at ';'), each a list (split at
    // ',' when lists is set) joined with listSeparator.
    Views Components(const Property& property, bool lists, std::string_view listSeparator)
    {
        const Decoder decoder(property, m_convert, m_scratch);
        vcardvalue::SplitUnescaped(property.value, ';', m_rawParts);
        Views components(&m_scratch);
        components.reserve(m_rawParts.size());
        for (const std::string_view component : m_rawParts) {
            if (!lists || component.find(',') == std::string_view::npos) {
                components.push_back(decoder.Decode(component));
                continue;
            }
            vcardvalue::SplitUnescaped(component, ',', m_listItems);
            for (std::string_view& value : m_listItems)
                value = decoder.Decode(value);
            components.push_back(Join(m_listItems, listSeparator, m_scratch));
        }
        return components;
    }

    std::string_view GroupLabel(const Property& property) const
    {
        if (property.group.empty())
            return {};
        for (const auto& [group, label] : m_groupLabels)
            if (EqualsNoCase(group, property.group))
                return CleanAppleLabel(label);
        return {};
    }

    void AddExtra(const Property& property, std::string_view label, std::string_view value)
    {
        // Read for the sync folder, what has no field stays in the card.
        if (value.empty() || m_fields != nullptr)
            return;
        const std::string_view own = GroupLabel(property);
        const std::string_view shown = own.empty() ? label : own;
        constexpr std::string_view kColon = ": ";
        const std::size_t size = shown.size() + kColon.size() + value.size();
        char* line = static_cast<char*>(m_scratch.allocate(size, 1));
        std::memcpy(line, shown.data(), shown.size());
        std::memcpy(line + shown.size(), kColon.data(), kColon.size());
        std::memcpy(line + shown.size() + kColon.size(), value.data(), value.size());
        m_extra.emplace_back(line, size);
    }

    bool IsEmpty(int field) const { return m_values[static_cast<std::size_t>(field - 1)].empty(); }

    // Puts value into the first empty one of fields, else into the notes.
    void Set(const Property& property, std::initializer_list<int> fields, std::string_view label,
             std::string_view value)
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
        m_values[static_cast<std::size_t>(field - 1)] = value;
        if (m_fields != nullptr)
            (*m_fields)[static_cast<std::size_t>(&property - m_card.data())] |= FieldBit(field);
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
            if (!IsComposedName(property))
                Set(property, {CPerson::Name}, "Name", Text(property));
        }
        else if (name == "NICKNAME")
            Set(property, {CPerson::Nickname}, "Nickname", Join(Components(property, true, ", "), ", ", m_scratch));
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
                AddExtra(property, LabelFor(name, m_scratch), Text(property));
        } else if (name == kAppleLabel || IsIgnored(name))
            return;
        else
            AddExtra(property, LabelFor(name, m_scratch), Text(property));
    }

    static bool IsIgnored(std::string_view name)
    {
        return std::find(std::begin(kIgnored), std::end(kIgnored), name) != std::end(kIgnored);
    }

    void AddNote(const Property& property, std::string_view text)
    {
        if (text.empty())
            return;
        m_notes.push_back(text);
        if (m_fields != nullptr)
            (*m_fields)[static_cast<std::size_t>(&property - m_card.data())] |= FieldBit(CPerson::Notes);
    }

    void PlaceName(const Property& property)
    {
        const Views parts = Components(property, true, " ");
        Set(property, {CPerson::LastName}, "Last Name", Component(parts, 0));
        Set(property, {CPerson::FirstName}, "First Name", Component(parts, 1));
        Set(property, {CPerson::MiddleName}, "Middle Name", Component(parts, 2));
        // Titles are lists of words of their own, joined as a list.
        if (Component(parts, 3).empty() && Component(parts, 4).empty())
            return;
        const Views titles = Components(property, true, ", ");
        AddExtra(property, "Name prefix", Component(titles, 3));
        AddExtra(property, "Name suffix", Component(titles, 4));
    }

    void PlacePhone(const Property& property)
    {
        std::string_view number = Text(property);
        if (IsUriValue(property) && StartsWithNoCase(number, "tel:"))
            number.remove_prefix(4);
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

    // The field ids of one address, so that the same code can fill the home and the business
    // group.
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
        // A group is free only when all five fields are empty. Filling the gaps of a partly used
        // group would mix two addresses into one.
        return IsEmpty(fields.street) && IsEmpty(fields.city) && IsEmpty(fields.region)
            && IsEmpty(fields.postalCode) && IsEmpty(fields.country);
    }

    // The street's line breaks as ", ", for an address on one notes line.
    std::string_view OneLine(std::string_view street) const
    {
        if (street.find(kLineBreak) == std::string_view::npos)
            return street;
        char* line = static_cast<char*>(m_scratch.allocate(street.size(), 1));
        std::memcpy(line, street.data(), street.size());
        for (std::size_t i = 0; i + 1 < street.size(); ++i)
            if (line[i] == '\r' && line[i + 1] == '\n') {
                line[i] = ',';
                line[++i] = ' ';
            }
        return {line, street.size()};
    }

    void PlaceAddress(const Property& property)
    {
        // Components: post office box; extended address; street; locality; region;
        // postal code; country. Street lines (and the first two, when given) are
        // joined with line breaks.
        const Views parts = Components(property, true, kLineBreak);
        const std::string_view street =
            Join({Component(parts, 2), Component(parts, 1), Component(parts, 0)}, kLineBreak, m_scratch);
        const std::string_view values[] = {street, Component(parts, 3), Component(parts, 4), Component(parts, 5),
                                           Component(parts, 6)};
        if (std::all_of(std::begin(values), std::end(values), [](std::string_view v) { return v.empty(); }))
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
        AddExtra(property, label,
                 Join({OneLine(values[0]), values[1], values[2], values[3], values[4]}, ", ", m_scratch));
    }

    void PlaceWebPage(const Property& property)
    {
        // A page typed home or without a type counts as personal. A second page of the same kind
        // goes to the notes, not to the other field.
        if (HasType(property, "work"))
            Set(property, {CPerson::BusinessWebPage}, "Business Web Page", Text(property));
        else
            Set(property, {CPerson::PersonalWebPage}, "Personal Web Page", Text(property));
    }

    void PlaceOrganisation(const Property& property)
    {
        const Views units = Components(property, false, {});
        Set(property, {CPerson::Company}, "Company", Component(units, 0));
        const std::span<const std::string_view> rest =
            std::span<const std::string_view>(units).subspan(std::min<std::size_t>(1, units.size()));
        Set(property, {CPerson::Department}, "Department", Join(rest, ", ", m_scratch));
    }

    std::span<const Property> m_card;
    const VCardReader::CharsetConverter& m_convert;
    std::vector<std::uint32_t>* m_fields; // read for the sync folder: the fields each property filled
    std::pmr::memory_resource& m_scratch;
    CPerson::Fields m_values{};
    std::pmr::vector<std::pair<std::string_view, std::string_view>> m_groupLabels; // group as written, its label
    bool m_hasAddress = false;
    Views m_notes;
    Views m_extra;
    // Reused by every split of a structured value: the raw components, the items of one.
    Views m_rawParts;
    Views m_listItems;
};

} // namespace

void Place(std::span<const Property> card, const VCardReader::CharsetConverter& convert, CPerson& person,
           std::vector<std::uint32_t>* fields)
{
    if (fields != nullptr)
        fields->assign(card.size(), 0);
    Scratch scratch;
    Placer(card, convert, fields, scratch.Resource()).Run(person);
}

bool IsComposedName(const Property& property) { return HasParam(property, kComposedParam); }

bool IsPreferred(const Property& property) { return PrefRank(property) < kNoPreference; }

std::string Text(const Property& property, const VCardReader::CharsetConverter& convert)
{
    Scratch scratch;
    return std::string(Decoder(property, convert, scratch.Resource()).Decode(property.value));
}

std::vector<std::string> EscapedComponents(const Property& property, const VCardReader::CharsetConverter& convert)
{
    Scratch scratch;
    Views raw(&scratch.Resource());
    vcardvalue::SplitUnescaped(property.value, ';', raw);
    const Decoder decoder(property, convert, scratch.Resource());
    std::vector<std::string> components;
    components.reserve(raw.size());
    Views items(&scratch.Resource());
    for (const std::string_view component : raw) {
        if (decoder.IsPlain()) {
            components.emplace_back(component);
            continue;
        }
        std::string escaped;
        vcardvalue::SplitUnescaped(component, ',', items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                escaped += ',';
            escaped += vcardwriter::Escape(decoder.Decode(items[i]));
        }
        components.push_back(std::move(escaped));
    }
    return components;
}

std::string JoinedComponents(std::span<const std::string> components, std::size_t first)
{
    std::string value;
    for (std::size_t i = first; i < components.size(); ++i) {
        if (i > first)
            value += ';';
        value += components[i];
    }
    return value;
}

std::string NameTitles(const Property& property, const VCardReader::CharsetConverter& convert)
{
    return JoinedComponents(EscapedComponents(property, convert), 3);
}

bool IsUriValue(const Property& property) { return EqualsNoCase(ParamValue(property, "VALUE"), "uri"); }

} // namespace vcardfields
