#include "model/vcardkeptline.h"

#include "model/asciitext.h"
#include "model/vcardfields.h"

#include <algorithm>
#include <cstdint>

namespace vcardkeptline {

namespace {

using Components = std::vector<std::string>;

using asciitext::Trim;
using asciitext::UpperCase;
using vcardfields::FieldBit;
using vcardfields::JoinedComponents;

bool Unchanged(const Rewrite& rewrite, int id) { return rewrite.before.Field(id) == rewrite.after.Field(id); }

std::string Escaped(const Rewrite& rewrite, int id) { return vcardwriter::Escape(rewrite.after.Field(id)); }

std::string At(const Components& components, std::size_t index)
{
    return index < components.size() ? components[index] : std::string();
}

// A component as the card wrote it while its field is unchanged, else the new value.
std::string Part(const Rewrite& rewrite, const Components& card, std::size_t index, int id)
{
    return Unchanged(rewrite, id) ? At(card, index) : Escaped(rewrite, id);
}

void AppendFrom(const Components& card, std::size_t first, Components& out)
{
    for (std::size_t i = first; i < card.size(); ++i)
        out.push_back(card[i]);
}

// Family name; given name; additional names, then the honorific titles as written.
std::string NameValue(const Rewrite& rewrite, const Components& card)
{
    Components out = {Part(rewrite, card, 0, CPerson::LastName), Part(rewrite, card, 1, CPerson::FirstName),
                      Part(rewrite, card, 2, CPerson::MiddleName)};
    AppendFrom(card, 3, out);
    out.resize(std::max<std::size_t>(out.size(), 5));
    return JoinedComponents(out);
}

struct AddressFields {
    int street, city, region, postalCode, country;
};

// Post office box; extended address; street; locality; region; postal code;
// country. The street field joins the first three: while it is unchanged they
// stay as written, else the new street is the third.
std::string AddressValue(const Rewrite& rewrite, const Components& card)
{
    const bool home = (rewrite.contactLine.fields & FieldBit(CPerson::HomeStreet)) != 0;
    const AddressFields fields = home ? AddressFields{CPerson::HomeStreet, CPerson::HomeCity, CPerson::HomeState,
                                                      CPerson::HomePostalCode, CPerson::HomeCountry}
                                      : AddressFields{CPerson::BusinessStreet, CPerson::BusinessCity,
                                                      CPerson::BusinessState, CPerson::BusinessPostalCode,
                                                      CPerson::BusinessCountry};
    Components out;
    if (Unchanged(rewrite, fields.street))
        out = {At(card, 0), At(card, 1), At(card, 2)};
    else
        out = {"", "", Escaped(rewrite, fields.street)};
    out.push_back(Part(rewrite, card, 3, fields.city));
    out.push_back(Part(rewrite, card, 4, fields.region));
    out.push_back(Part(rewrite, card, 5, fields.postalCode));
    out.push_back(Part(rewrite, card, 6, fields.country));
    AppendFrom(card, 7, out);
    return JoinedComponents(out);
}

// The company, then the units: while the department (the units joined) is
// unchanged they stay as written.
std::string OrganisationValue(const Rewrite& rewrite, const Components& card)
{
    Components out = {Part(rewrite, card, 0, CPerson::Company)};
    if (Unchanged(rewrite, CPerson::Department))
        AppendFrom(card, 1, out);
    else if (!rewrite.after.Field(CPerson::Department).empty())
        out.push_back(Escaped(rewrite, CPerson::Department));
    return JoinedComponents(out);
}

// The field of a line that holds one.
int FieldOf(const vcardwriter::Line& line)
{
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        if (line.fields == FieldBit(id))
            return id;
    return 0;
}

// Whether a number can stand in a tel: URI as it is (digits, the visual
// separators, and the parameters' letters), so that it reads back unchanged.
bool FitsTelUri(std::string_view number)
{
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
            || std::string_view("+-.()*#;=").find(c) != std::string_view::npos;
    });
}

} // namespace

std::string PlainTextHead(std::string_view head, bool fromVersion21, bool dropValue)
{
    // The name ends at the first semicolon, as the reader splits it.
    const std::size_t nameEnd = head.find(';');
    std::string out(head.substr(0, nameEnd));
    if (nameEnd == std::string_view::npos)
        return out;
    std::string types;
    std::size_t typesAt = std::string::npos;
    std::size_t at = nameEnd;
    while (at < head.size()) {
        ++at; // the semicolon
        const std::size_t stop = VCardReader::HeadPartEnd(head, at);
        const std::string_view part = head.substr(at, stop - at);
        at = stop;
        const std::string_view param = Trim(part);
        if (param.empty())
            continue;
        const std::size_t equals = param.find('=');
        if (equals == std::string_view::npos) {
            const std::string bare = UpperCase(param);
            if (bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT")
                continue;
            if (fromVersion21) {
                if (typesAt == std::string::npos)
                    typesAt = out.size();
                types.append(types.empty() ? "" : ",").append(param);
                continue;
            }
        } else {
            const std::string name = UpperCase(Trim(param.substr(0, equals)));
            if (name == "ENCODING" || name == "CHARSET" || (dropValue && name == "VALUE"))
                continue;
        }
        out.append(";").append(part);
    }
    if (typesAt != std::string::npos)
        out.insert(typesAt, ";TYPE=" + types);
    return out;
}

std::string Rewritten(const Rewrite& rewrite)
{
    const std::string head = VCardReader::WrittenHead(rewrite.lineBytes, rewrite.version);
    if (head.empty())
        return {};
    const std::string_view name = rewrite.contactLine.name;
    bool dropValue = false;
    std::string value;
    if (name == "N" || name == "ADR" || name == "ORG") {
        const Components card = vcardfields::EscapedComponents(rewrite.property, {});
        value = name == "N" ? NameValue(rewrite, card) : name == "ADR" ? AddressValue(rewrite, card)
                                                                        : OrganisationValue(rewrite, card);
    } else if (name == "TEL" && vcardfields::IsUriValue(rewrite.property)) {
        // A number that no tel: URI can hold as it is becomes a text value.
        const int id = FieldOf(rewrite.contactLine);
        const std::string_view number = id > 0 ? rewrite.after.Field(id) : std::string_view();
        dropValue = !FitsTelUri(number);
        value = dropValue ? rewrite.contactLine.value : std::string("tel:").append(number);
    } else {
        value = rewrite.contactLine.value;
    }
    return PlainTextHead(head, rewrite.version == 21, dropValue).append(":").append(value);
}

} // namespace vcardkeptline
