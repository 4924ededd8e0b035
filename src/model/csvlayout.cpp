/*
 * Maps the columns of a contact CSV onto the numbered fields of CPerson. A layout is built once,
 * from the header names or from a chosen mapping, and sorts the columns into lists: plain
 * placements, extra lines, fallbacks, numbered groups and unknown ones. Apply then runs those
 * lists over the cells of one record, in a fixed order because later steps look at which fields
 * the earlier ones left empty. A value that finds no field flags its column in unplaced, which the
 * caller keeps across records for its summary. The exact-name tables serve both the header
 * placement and the guesses offered for a mapping.
 */
#include "model/csvlayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <span>
#include <utility>

namespace {

// How a column shares its field with others: Set gives the field its value, AppendLine adds a
// further line below what is there, and IfEmpty fills the field only when the other columns left
// it empty.
enum class Role { Set, AppendLine, IfEmpty };

// Names are compared byte for byte with the result of Normalized, so an entry with a capital or an
// outer blank would never match.
struct KnownName {
    std::string_view name; // lower case
    int field;
    Role role = Role::Set;
};

using P = CPerson;

// Column names of the exports the importer places without asking, in lower case.
// First the classic export's own names, one per field.
constexpr KnownName kClassicNames[] = {
    {"first name", P::FirstName}, {"last name", P::LastName}, {"middle name", P::MiddleName},
    {"name", P::Name}, {"nickname", P::Nickname}, {"e-mail address", P::Email},
    {"home street", P::HomeStreet}, {"home city", P::HomeCity}, {"home postal code", P::HomePostalCode},
    {"home state", P::HomeState}, {"home country", P::HomeCountry}, {"home phone", P::HomePhone},
    {"home fax", P::HomeFax}, {"car phone", P::Cellular}, {"personal web page", P::PersonalWebPage},
    {"business street", P::BusinessStreet}, {"business city", P::BusinessCity},
    {"business postal code", P::BusinessPostalCode}, {"business state", P::BusinessState},
    {"business country", P::BusinessCountry}, {"business web page", P::BusinessWebPage},
    {"business phone", P::BusinessPhone}, {"business fax", P::BusinessFax}, {"pager", P::Pager},
    {"company", P::Company}, {"job title", P::JobTitle}, {"department", P::Department},
    {"office location", P::OfficeLocation}, {"notes", P::Notes},
};

// Then the names of later versions and of other programs' exports.
constexpr KnownName kOtherNames[] = {
    {"home country/region", P::HomeCountry}, {"business country/region", P::BusinessCountry},
    {"mobile phone", P::Cellular},
    {"web page", P::PersonalWebPage, Role::IfEmpty},
    {"home street 2", P::HomeStreet, Role::AppendLine}, {"home street 3", P::HomeStreet, Role::AppendLine},
    {"business street 2", P::BusinessStreet, Role::AppendLine},
    {"business street 3", P::BusinessStreet, Role::AppendLine},
    // The mail program's export.
    {"display name", P::Name}, {"primary email", P::Email}, {"work phone", P::BusinessPhone},
    {"fax number", P::BusinessFax}, {"pager number", P::Pager}, {"mobile number", P::Cellular},
    {"home address", P::HomeStreet}, {"home address 2", P::HomeStreet, Role::AppendLine},
    {"home zipcode", P::HomePostalCode},
    {"work address", P::BusinessStreet}, {"work address 2", P::BusinessStreet, Role::AppendLine},
    {"work city", P::BusinessCity}, {"work state", P::BusinessState}, {"work zipcode", P::BusinessPostalCode},
    {"work country", P::BusinessCountry}, {"organization", P::Company},
    {"web page 1", P::BusinessWebPage}, {"web page 2", P::PersonalWebPage},
    // The web address book's exports, current and older.
    {"organization name", P::Company}, {"organization title", P::JobTitle},
    {"organization department", P::Department}, {"e-mail 1 - value", P::Email},
    {"given name", P::FirstName}, {"additional name", P::MiddleName}, {"family name", P::LastName},
    {"organization 1 - name", P::Company}, {"organization 1 - title", P::JobTitle},
    {"organization 1 - department", P::Department},
};

// Words that name a field in a column title of another language or a hand-made
// sheet, tried in this order (so that "mobile phone" is a mobile, not a phone).
constexpr KnownName kFieldWords[] = {
    {"nick", P::Nickname}, {"spitzname", P::Nickname}, {"surnom", P::Nickname}, {"soprannome", P::Nickname},
    {"mail", P::Email}, {"courriel", P::Email},
    {"mobil", P::Cellular}, {"cell", P::Cellular}, {"handy", P::Cellular}, {"portable", P::Cellular},
    {"fax", P::HomeFax},
    {"phone", P::HomePhone}, {"telefon", P::HomePhone}, {"t\xC3\xA9l\xC3\xA9phone", P::HomePhone},
    {"telefono", P::HomePhone}, {"tel", P::HomePhone},
    {"first", P::FirstName}, {"given", P::FirstName}, {"vorname", P::FirstName}, {"pr\xC3\xA9nom", P::FirstName},
    {"prenom", P::FirstName}, {"voornaam", P::FirstName}, {"nombre", P::FirstName},
    {"last", P::LastName}, {"surname", P::LastName}, {"family", P::LastName}, {"nachname", P::LastName},
    {"cognome", P::LastName}, {"apellido", P::LastName}, {"achternaam", P::LastName},
    {"middle", P::MiddleName},
    {"company", P::Company}, {"firma", P::Company}, {"soci\xC3\xA9t\xC3\xA9", P::Company},
    {"azienda", P::Company}, {"empresa", P::Company}, {"organi", P::Company},
    {"job", P::JobTitle}, {"position", P::JobTitle},
    {"department", P::Department}, {"abteilung", P::Department},
    {"street", P::HomeStreet}, {"stra\xC3\x9F" "e", P::HomeStreet}, {"strasse", P::HomeStreet},
    {"address", P::HomeStreet}, {"adresse", P::HomeStreet}, {"indirizzo", P::HomeStreet},
    {"direcci", P::HomeStreet},
    {"zip", P::HomePostalCode}, {"postal", P::HomePostalCode}, {"plz", P::HomePostalCode},
    {"postleitzahl", P::HomePostalCode}, {"cap", P::HomePostalCode},
    {"city", P::HomeCity}, {"stadt", P::HomeCity}, {"ort", P::HomeCity}, {"ville", P::HomeCity},
    {"citt", P::HomeCity}, {"ciudad", P::HomeCity},
    {"state", P::HomeState}, {"province", P::HomeState}, {"provincia", P::HomeState},
    {"bundesland", P::HomeState},
    {"country", P::HomeCountry}, {"land", P::HomeCountry}, {"pays", P::HomeCountry},
    {"paese", P::HomeCountry}, {"pa\xC3\xADs", P::HomeCountry},
    {"web", P::PersonalWebPage}, {"url", P::PersonalWebPage}, {"homepage", P::PersonalWebPage},
    {"note", P::Notes}, {"notiz", P::Notes}, {"bemerkung", P::Notes}, {"anmerkung", P::Notes},
    {"comment", P::Notes}, {"remarque", P::Notes}, {"opmerking", P::Notes},
    {"display", P::Name}, {"name", P::Name}, {"nome", P::FirstName}, {"nom", P::LastName},
};

// Indexed by field id minus one, so the order has to follow the field numbers of CPerson. An entry
// too many does not compile, but one too few leaves an empty title at the end without a warning.
constexpr std::array<std::string_view, CPerson::kFieldCount> kFieldTitles{
    "First Name", "Last Name", "Middle Name", "Name", "Nickname", "E-mail Address", "Home Street",
    "Home City", "Home Postal Code", "Home State", "Home Country", "Home Phone", "Home Fax", "Cellular",
    "Personal Web Page", "Business Street", "Business City", "Business Postal Code", "Business State",
    "Business Country", "Business Web Page", "Business Phone", "Business Fax", "Pager", "Company",
    "Job Title", "Department", "Office Location", "Notes",
};

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kLabelSeparator = " ::: ";

// Trims blanks and tabs at both ends and lowers the case, so that " Home Phone" and "home phone"
// compare equal. Blanks inside the name stay as they are.
std::string Normalized(std::string_view name)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    std::string lower(name);
    // The cast to unsigned char matters: tolower is undefined for the negative values that bytes
    // of UTF-8 sequences can have as plain char.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Looks for an exact match, in the classic names first. The result points into a constant table
// and stays valid for the whole run; classic is written only on a match, so the caller sets its
// default beforehand.
const KnownName* FindKnown(std::string_view normalized, bool* classic = nullptr)
{
    for (const auto& [names, isClassic] : {std::pair{std::span<const KnownName>(kClassicNames), true},
                                           std::pair{std::span<const KnownName>(kOtherNames), false}}) {
        for (const KnownName& known : names) {
            if (known.name == normalized) {
                if (classic)
                    *classic = isClassic;
                return &known;
            }
        }
    }
    return nullptr;
}

// "First Middle Last", leaving out the empty parts.
std::string ComposedName(const CPerson& person)
{
    std::string name;
    for (int field : {P::FirstName, P::MiddleName, P::LastName}) {
        const std::string_view part = person.Field(field);
        if (part.empty())
            continue;
        // The blank goes in only between two parts that exist: "Anna", no middle name and "Berg"
        // give "Anna Berg" with a single space.
        if (!name.empty())
            name += ' ';
        name.append(part);
    }
    return name;
}

// The parts of a value or label list joined by " ::: ", each trimmed, a leading
// "* " (the primary one) dropped.
std::vector<std::string_view> SplitList(std::string_view list)
{
    // The parts are views into list, so the text behind it must outlive them. Empty parts are left
    // out, which means that the position of a part does not tell its position in the cell. "*
    // Mobile ::: Work" gives "Mobile" and "Work".
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = list.find(kLabelSeparator);
        // Without a further separator at is npos, and substr then takes the rest of the list as
        // the last part.
        std::string_view part = list.substr(0, at);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        if (part.starts_with("* "))
            part.remove_prefix(2);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        if (!part.empty())
            parts.push_back(part);
        if (at == std::string_view::npos)
            return parts;
        list.remove_prefix(at + kLabelSeparator.size());
    }
}

// The whole label has to match once normalized; another one, such as "other", gives kSkip and
// leaves the choice to the general numbers in PlaceGroup.
int PhoneFieldOfLabel(std::string_view label)
{
    const std::string lower = Normalized(label);
    if (lower == "mobile")
        return P::Cellular;
    if (lower == "home")
        return P::HomePhone;
    if (lower == "work")
        return P::BusinessPhone;
    if (lower == "home fax")
        return P::HomeFax;
    if (lower == "work fax")
        return P::BusinessFax;
    if (lower == "pager")
        return P::Pager;
    return CsvLayout::kSkip;
}

// 0 home, 1 work, -1 neither.
int HomeOrWork(std::string_view label)
{
    // The first part that names either one decides: "Other ::: Work" gives 1. The result doubles
    // as the row of kAddressFields, so the two have to keep the same order.
    for (std::string_view part : SplitList(label)) {
        const std::string lower = Normalized(part);
        if (lower == "home" || lower == "home page")
            return 0;
        if (lower == "work")
            return 1;
    }
    return -1;
}

// Row 0 is the home address, row 1 the business one. Column 0 takes the street lines; columns 1 to
// 4 follow the order of the city, region, postal code and country parts of a group, which
// PlaceGroup and PlacedFieldCount reach by arithmetic.
constexpr int kAddressFields[2][5] = {
    {P::HomeStreet, P::HomeCity, P::HomeState, P::HomePostalCode, P::HomeCountry},
    {P::BusinessStreet, P::BusinessCity, P::BusinessState, P::BusinessPostalCode, P::BusinessCountry},
};

// An address counts as free only when all five of its fields are empty, so that a group is never
// mixed into an address partly filled from elsewhere. set must be 0 or 1.
bool AddressFree(const CPerson& person, int set)
{
    return std::all_of(std::begin(kAddressFields[set]), std::end(kAddressFields[set]),
                       [&](int field) { return person.Field(field).empty(); });
}

void AppendLine(CPerson& person, int field, std::string_view line)
{
    if (line.empty())
        return;
    const std::string_view current = person.Field(field);
    if (current.empty()) {
        person.SetField(field, line);
        return;
    }
    // current is a view of the person's own text, so the joined value is built in a string of its
    // own before SetField replaces that text.
    std::string joined;
    joined.reserve(current.size() + kLineBreak.size() + line.size());
    joined.append(current).append(kLineBreak).append(line);
    person.SetField(field, joined);
}

// Whether text holds word; a word of up to three letters ("tel", "cap") only
// as a whole word, so that it is not found inside longer ones.
bool ContainsWord(std::string_view text, std::string_view word)
{
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    // The search goes on after a hit inside a longer word: in "hotel tel" the "tel" at 2 follows a
    // letter and is refused, the one at 6 stands alone and is accepted.
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        if (word.size() > 3)
            return true;
        const std::size_t end = at + word.size();
        if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end])))
            return true;
    }
    return false;
}

// A record may have fewer cells than the header has names; a column past its end reads as empty.
std::string_view Cell(std::span<const std::string_view> cells, std::size_t column)
{
    return column < cells.size() ? std::string_view(cells[column]) : std::string_view();
}

} // namespace

// ---- building ----------------------------------------------------------------

void CsvLayout::AddSet(std::size_t column, int field)
{
    // A later column of the same field wins; the earlier one goes nowhere.
    for (auto it = m_set.begin(); it != m_set.end(); ++it) {
        // m_set holds at most one placement per field, so one removal is enough. The column has to
        // be saved before the erase, and the loop has to stop after it, as the iterator is no
        // longer valid.
        if (it->field == field) {
            m_unknown.push_back(it->column);
            m_set.erase(it);
            break;
        }
    }
    m_set.push_back({column, field});
}

// Columns of a numbered group ("Phone 2 - Value"); false when name is none.
bool CsvLayout::AddGroupColumn(std::size_t column, std::string_view name)
{
    // Expects a normalized name. "phone 2 - value" splits into the head "phone 2" and the part
    // "value", and the head at its last blank into the word "phone" and the number 2.
    const std::size_t dash = name.find(" - ");
    if (dash == std::string_view::npos)
        return false;
    const std::string_view head = name.substr(0, dash);
    const std::string_view part = name.substr(dash + 3);
    const std::size_t space = head.rfind(' ');
    if (space == std::string_view::npos)
        return false;
    const std::string_view word = head.substr(0, space);
    const std::string_view digits = head.substr(space + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The digits must be used up to the last character: "2a", an empty number or one too large for
    // an int makes the name an ordinary unknown column.
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;

    const bool isLabel = part == "label" || part == "type";
    Group group;
    if (word == "phone")
        group = Group::Phone;
    else if (word == "address")
        group = Group::Address;
    else if (word == "website")
        group = Group::Website;
    else
        return isLabel; // the label of a group with no field (e-mail 2, relation): no data of its own

    // The columns of one group may stand anywhere in the header; the word and the number bring
    // them together. The first one met creates the entry, which also fixes the order in which
    // Apply places the groups.
    auto it = std::find_if(m_groups.begin(), m_groups.end(),
                           [&](const LabelledColumns& g) { return g.group == group && g.number == number; });
    if (it == m_groups.end()) {
        m_groups.push_back({});
        it = std::prev(m_groups.end());
        it->group = group;
        it->number = number;
    }
    if (isLabel) {
        it->label = column;
        return true;
    }
    // Phones and websites have a single data column. Another part, such as an extension, is
    // refused here, so FromHeader lists the column as unknown and its values are reported.
    if (group != Group::Address) {
        if (part != "value")
            return false;
        it->value = column;
        return true;
    }
    if (part == "formatted")
        return true; // the other parts, joined for display
    // The order is relied on elsewhere: parts 0 to 2 all go to the street field, parts 3 to 6 to
    // the field at part minus 2 in a row of kAddressFields.
    static constexpr std::string_view kParts[7] = {"street", "extended address", "po box", "city",
                                                   "region", "postal code", "country"};
    for (std::size_t i = 0; i < 7; ++i) {
        if (part == kParts[i]) {
            it->parts[i] = column;
            return true;
        }
    }
    return false;
}

// Tries the exact names before the group pattern, because names such as "e-mail 1 - value" and
// "organization 1 - name" have the shape of a group but belong to a plain field.
CsvLayout CsvLayout::FromHeader(const std::vector<std::string>& names)
{
    CsvLayout layout;
    layout.m_columnCount = names.size();
    bool otherExport = false;
    for (std::size_t column = 0; column < names.size(); ++column) {
        const std::string name = Normalized(names[column]);
        bool classic = false;
        if (const KnownName* known = FindKnown(name, &classic)) {
            otherExport = otherExport || !classic;
            switch (known->role) {
            case Role::Set: layout.AddSet(column, known->field); break;
            case Role::AppendLine: layout.m_appendLine.push_back({column, known->field}); break;
            case Role::IfEmpty: layout.m_ifEmpty.push_back({column, known->field}); break;
            }
        } else if (layout.AddGroupColumn(column, name)) {
            otherExport = true;
        } else {
            // Kept so that Apply can report the column, which happens only if some record has a
            // value in it.
            layout.m_unknown.push_back(column);
        }
    }
    // Exports without a display name (the web address book's current one) get one
    // from the name parts, as the property sheet composes it; a file in the
    // classic names alone is read as it always was.
    layout.m_composeName = otherExport && layout.LacksDisplayName();
    return layout;
}

// Looks at m_set alone, so it gives the right answer only after the columns have been placed.
// Without a column for any name part it is false, as there would be nothing to compose.
bool CsvLayout::LacksDisplayName() const
{
    const auto sets = [this](int field) {
        return std::any_of(m_set.begin(), m_set.end(), [field](const Placement& p) { return p.field == field; });
    };
    return !sets(P::Name) && (sets(P::FirstName) || sets(P::MiddleName) || sets(P::LastName));
}

// fields holds one entry per column, with field numbers starting at 1; a number outside 1 to
// kFieldCount makes the column unknown. When two columns are given the same field, AddSet keeps
// the later one.
CsvLayout CsvLayout::FromMapping(const std::vector<int>& fields)
{
    CsvLayout layout;
    layout.m_columnCount = fields.size();
    for (std::size_t column = 0; column < fields.size(); ++column) {
        if (fields[column] >= 1 && fields[column] <= CPerson::kFieldCount)
            layout.AddSet(column, fields[column]);
        else
            layout.m_unknown.push_back(column);
    }
    // A file of another language seldom has a display name; it is composed.
    layout.m_composeName = layout.LacksDisplayName();
    return layout;
}

// Counts the distinct fields the layout could fill, not those one contact will get; the importer
// asks for a mapping when there are fewer than two. A lone "E-mail Address" column counts 1, a
// lone "Phone 1 - Value" column 6. Slot 0 stays unused because field numbers start at 1.
int CsvLayout::PlacedFieldCount() const
{
    std::array<bool, CPerson::kFieldCount + 1> placed{};
    for (const auto* list : {&m_set, &m_appendLine, &m_ifEmpty})
        for (const Placement& placement : *list)
            placed[static_cast<std::size_t>(placement.field)] = true;
    for (const LabelledColumns& group : m_groups) {
        // A labelled group can fill every field of its kind.
        switch (group.group) {
        case Group::Phone:
            for (int field : {P::HomePhone, P::BusinessPhone, P::Cellular, P::HomeFax, P::BusinessFax, P::Pager})
                placed[static_cast<std::size_t>(field)] = group.value != kNone || placed[static_cast<std::size_t>(field)];
            break;
        case Group::Website:
            if (group.value != kNone)
                placed[P::PersonalWebPage] = placed[P::BusinessWebPage] = true;
            break;
        case Group::Address:
            for (std::size_t part = 0; part < 7; ++part)
                if (group.parts[part] != kNone)
                    for (const auto& set : kAddressFields)
                        placed[static_cast<std::size_t>(set[part < 3 ? 0 : part - 2])] = true;
            break;
        }
    }
    return static_cast<int>(std::count(placed.begin(), placed.end(), true));
}

// ---- applying ------------------------------------------------------------------

void CsvLayout::Apply(std::span<const std::string_view> cells, CPerson& person, std::vector<bool>& unplaced) const
{
    // The plain placements build the contact in one go: a contact is one block,
    // which every single SetField would build again.
    CPerson::Fields fields{};
    // Field numbers start at 1 and the array at 0, hence the minus 1. A short record leaves its
    // missing fields empty.
    for (const Placement& placement : m_set)
        if (placement.column < cells.size() && !cells[placement.column].empty())
            fields[static_cast<std::size_t>(placement.field - 1)] = cells[placement.column];
    person.SetFields(fields);
    // Comes after the plain placements, so that "Home Street 2" ends up below "Home Street" even
    // when its column stands first in the header.
    for (const Placement& placement : m_appendLine)
        AppendLine(person, placement.field, Cell(cells, placement.column));
    for (const Placement& placement : m_ifEmpty) {
        const std::string_view value = Cell(cells, placement.column);
        // A value equal to the one already stored is not lost, so its column is not reported as
        // unplaced.
        if (value.empty() || value == person.Field(placement.field))
            continue;
        if (person.Field(placement.field).empty())
            person.SetField(placement.field, value);
        else
            unplaced[placement.column] = true;
    }
    // The groups come after the single columns and take only fields still empty, so a number from
    // "Home Phone" is not overwritten by one from "Phone 1 - Value".
    for (const LabelledColumns& group : m_groups)
        PlaceGroup(group, cells, person, unplaced);
    // Needs the name parts in place. m_composeName is set only when no column fills Name, so this
    // replaces no imported value.
    if (m_composeName)
        person.SetField(P::Name, ComposedName(person));
    for (std::size_t column : m_unknown)
        if (!unplaced[column] && column < cells.size() && !cells[column].empty())
            unplaced[column] = true;
}

void CsvLayout::PlaceGroup(const LabelledColumns& group, std::span<const std::string_view> cells, CPerson& person,
                           std::vector<bool>& unplaced) const
{
    const std::string_view label = group.label == kNone ? std::string_view() : Cell(cells, group.label);
    switch (group.group) {
    case Group::Phone: {
        // Several numbers may share one label cell; each takes the first free
        // field its labels name, else the first free of the general numbers.
        const std::vector<std::string_view> labels = SplitList(label);
        // With the label "Mobile" and four numbers in the cell of an otherwise empty contact, the
        // first goes to Cellular, the second to HomePhone and the third to BusinessPhone; the
        // fourth finds no free field and flags the column.
        for (std::string_view number : SplitList(Cell(cells, group.value))) {
            int target = kSkip;
            for (std::string_view one : labels) {
                const int field = PhoneFieldOfLabel(one);
                if (field != kSkip && person.Field(field).empty()) {
                    target = field;
                    break;
                }
            }
            // The test for kSkip keeps a field chosen by label and makes the first free field win,
            // as the loop itself does not stop.
            for (int field : {P::HomePhone, P::BusinessPhone, P::Cellular})
                if (target == kSkip && person.Field(field).empty())
                    target = field;
            if (target == kSkip)
                unplaced[group.value] = true;
            else
                person.SetField(target, number);
        }
        break;
    }
    case Group::Website: {
        const std::string_view site = Cell(cells, group.value);
        if (site.empty())
            break;
        const int wanted = HomeOrWork(label);
        int target = kSkip;
        // The label is only a wish: when its field is taken, the loop below tries the personal
        // page and then the business one.
        if (wanted >= 0 && person.Field(wanted == 0 ? P::PersonalWebPage : P::BusinessWebPage).empty())
            target = wanted == 0 ? P::PersonalWebPage : P::BusinessWebPage;
        for (int field : {P::PersonalWebPage, P::BusinessWebPage})
            if (target == kSkip && person.Field(field).empty())
                target = field;
        if (target == kSkip)
            unplaced[group.value] = true;
        else
            person.SetField(target, site);
        break;
    }
    case Group::Address: {
        bool any = false;
        // A group without data in this record must stop here, or it would go on to choose an
        // address and, with both taken, look for values to report.
        for (std::size_t part : group.parts)
            any = any || (part != kNone && !Cell(cells, part).empty());
        if (!any)
            break;
        const int wanted = HomeOrWork(label);
        int set = -1;
        if (wanted >= 0 && AddressFree(person, wanted))
            set = wanted;
        for (int candidate : {0, 1})
            if (set < 0 && AddressFree(person, candidate))
                set = candidate;
        // Both addresses are in use, so nothing of the group is stored, and each column that has a
        // value in this record is reported.
        if (set < 0) {
            for (std::size_t part : group.parts)
                if (part != kNone && !Cell(cells, part).empty())
                    unplaced[part] = true;
            break;
        }
        // The five fields of the chosen address are empty at this point, so nothing below
        // overwrites older data. The street parts become lines of one field: "Main St 1", an empty
        // second part and "Box 5" give two lines, without a blank one between.
        const int* fields = kAddressFields[set];
        for (std::size_t part = 0; part < 3; ++part)
            if (group.parts[part] != kNone)
                AppendLine(person, fields[0], Cell(cells, group.parts[part]));
        for (std::size_t part = 3; part < 7; ++part)
            if (group.parts[part] != kNone && !Cell(cells, group.parts[part]).empty())
                person.SetField(fields[part - 2], Cell(cells, group.parts[part]));
        break;
    }
    }
}

// ---- names ---------------------------------------------------------------------

int CsvLayout::GuessField(std::string_view name)
{
    const std::string lower = Normalized(name);
    if (lower.empty())
        return kSkip;
    if (const KnownName* known = FindKnown(lower))
        return known->field;
    for (const KnownName& word : kFieldWords)
        if (ContainsWord(lower, word.name))
            return word.field;
    return kSkip;
}

// An id outside 1 to kFieldCount gives an empty view. The titles are literals, so the view stays
// valid.
std::string_view CsvLayout::FieldTitle(int id)
{
    return id >= 1 && id <= CPerson::kFieldCount ? kFieldTitles[static_cast<std::size_t>(id - 1)] : std::string_view();
}
