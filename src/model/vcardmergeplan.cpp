#include "model/vcardmergeplan.h"

#include "model/asciitext.h"
#include "model/synchash.h"
#include "model/vcardfields.h"
#include "model/vcardkeptline.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace vcardmerge {

namespace {

using asciitext::UpperCase;
using vcardfields::FieldBit;
using Piece = vcardsplice::Piece;

// The kinds a card may hold several of, one marked as the preferred one.
bool Rankable(std::string_view name) { return name == "EMAIL" || name == "TEL" || name == "ADR" || name == "URL"; }

// Version 4.0 stays (the card's other lines are written for it, and ours read
// the same); 2.1 becomes 3.0, which is what card servers carry.
std::string_view VersionLine(int version) { return version == 40 ? "VERSION:4.0" : "VERSION:3.0"; }

std::size_t ContentEnd(const VCardReader::CardLayout& layout)
{
    return layout.hasEnd ? layout.endLine.begin : layout.card.end;
}

Piece Write(std::size_t begin, std::size_t end, std::string text, int mark = -1)
{
    return {Piece::Kind::Write, begin, end, std::move(text), mark};
}

Piece Insert(std::size_t at, std::string text, int mark = -1) { return Write(at, at, std::move(text), mark); }

Piece Keep(VCardReader::Extent extent, int mark) { return {Piece::Kind::Keep, extent.begin, extent.end, {}, mark}; }

Piece Drop(VCardReader::Extent extent) { return {Piece::Kind::Drop, extent.begin, extent.end, {}, -1}; }

} // namespace

MergePlan::MergePlan(std::string_view bytes, const ReadCard& card, const CPerson& person, std::string_view uid)
    : m_bytes(bytes), m_card(card), m_form(synchash::CardForm(person)), m_uid(uid)
{
    for (vcardwriter::Line& line : vcardwriter::ContactLines(person)) {
        Planned planned;
        planned.line = std::move(line);
        m_lines.push_back(std::move(planned));
    }
    Planned uidLine;
    uidLine.line = {"UID", "", vcardwriter::Escape(uid), 0};
    uidLine.uid = true;
    m_lines.push_back(std::move(uidLine));
    Match();
}

void MergePlan::Match()
{
    const std::vector<Line>& lines = m_card.layout.lines;
    m_plannedOf.assign(lines.size(), -1);
    std::vector<bool> taken(lines.size(), false);
    for (std::size_t j = 0; j < m_lines.size(); ++j) {
        Planned& planned = m_lines[j];
        planned.cardLine = FirstLine(planned, taken);
        if (planned.cardLine < 0)
            continue;
        const auto take = [&](std::size_t i) {
            taken[i] = true;
            m_plannedOf[i] = static_cast<int>(j);
        };
        take(static_cast<std::size_t>(planned.cardLine));
        // The notes are all NOTE lines joined.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!taken[i] && (lines[i].fields & planned.line.fields) != 0) {
                planned.companions.push_back(static_cast<int>(i));
                take(i);
            }
        planned.form = FirstForm(planned);
    }
}

// The card line that holds what planned writes: the first UID, N or ORG (only
// the first of those is read), the first FN that names the contact as planned
// does (by its own name or a composed one), else the first FN of the other
// kind, else the first line that filled one of its fields.
int MergePlan::FirstLine(const Planned& planned, const std::vector<bool>& taken) const
{
    const std::vector<Line>& lines = m_card.layout.lines;
    const std::string_view name = planned.line.name;
    const auto first = [&](auto holds) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!taken[i] && lines[i].name == name && holds(lines[i]))
                return static_cast<int>(i);
        return -1;
    };
    if (name == "FN") {
        const bool composed = planned.line.fields == 0;
        const int sameKind = first([&](const Line& line) { return composed ? line.composedName : line.fields != 0; });
        return sameKind >= 0 ? sameKind : first([](const Line& line) { return line.fields != 0 || line.composedName; });
    }
    return first([&](const Line& line) {
        return planned.uid || name == "N" || name == "ORG" || (line.fields & planned.line.fields) != 0;
    });
}

MergePlan::Form MergePlan::FirstForm(const Planned& planned) const
{
    const Line& line = m_card.layout.lines[static_cast<std::size_t>(planned.cardLine)];
    if (planned.uid)
        return m_card.layout.uid == m_uid ? Form::Kept : Form::Rewritten;
    // A composed display name is marked so in its head: a composed one that
    // becomes the contact's own, or the other way round, needs the writer's head.
    if (planned.line.name == "FN" && line.composedName != (planned.line.fields == 0))
        return Form::Written;
    return Unchanged(line, planned.line) ? Form::Kept : Form::Rewritten;
}

bool MergePlan::Unchanged(const Line& line, const vcardwriter::Line& contactLine) const
{
    if (line.composedName) {
        const auto index = static_cast<std::size_t>(&line - m_card.layout.lines.data());
        return vcardwriter::Escape(vcardfields::Text(m_card.properties[index], {})) == contactLine.value;
    }
    const std::uint32_t fields = line.fields | contactLine.fields;
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        if ((fields & FieldBit(id)) != 0 && m_card.person.Field(id) != m_form.Field(id))
            return false;
    return true;
}

// Lines of the card that are the merge's: those that held a field, composed
// names, UIDs, and those that stand for a line of the contact.
bool MergePlan::Owned(int index) const
{
    const Line& line = m_card.layout.lines[static_cast<std::size_t>(index)];
    return line.fields != 0 || line.composedName || line.name == "UID" || m_plannedOf[static_cast<std::size_t>(index)] >= 0;
}

// Whether a line the merge leaves alone is marked as the preferred one of its
// kind: a line the writer writes anew must then be too, or the other would take
// its field when the card is read.
bool MergePlan::KeptPreferred(std::string_view name) const
{
    const std::vector<Line>& lines = m_card.layout.lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].preferred && lines[i].name == name && !Owned(static_cast<int>(i)))
            return true;
    return false;
}

std::vector<bool> MergePlan::Dropped() const
{
    const std::vector<Line>& lines = m_card.layout.lines;
    std::vector<bool> dropped(lines.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int planned = m_plannedOf[i];
        if (planned < 0)
            dropped[i] = Owned(static_cast<int>(i)); // a field the contact left empty, a second UID
        else if (m_lines[static_cast<std::size_t>(planned)].cardLine != static_cast<int>(i))
            dropped[i] = m_lines[static_cast<std::size_t>(planned)].form != Form::Kept;
    }
    DropLabelsOfEmptiedGroups(dropped);
    if (AllAtTop())
        for (std::size_t i = 0; i < lines.size(); ++i)
            dropped[i] = dropped[i] || m_plannedOf[i] >= 0;
    return dropped;
}

// A group's label (item1.X-ABLabel) names the group's other lines: when the
// merge drops all of them, the label goes too.
void MergePlan::DropLabelsOfEmptiedGroups(std::vector<bool>& dropped) const
{
    const std::vector<Line>& lines = m_card.layout.lines;
    std::map<std::string, bool> emptied; // groups that lost a line, and whether they lost all of them
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (dropped[i] && !lines[i].group.empty())
            emptied[UpperCase(lines[i].group)] = true;
    if (emptied.empty())
        return;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!dropped[i] && lines[i].name != vcardfields::kAppleLabel)
            if (const auto group = emptied.find(UpperCase(lines[i].group)); group != emptied.end())
                group->second = false;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].name == vcardfields::kAppleLabel && !lines[i].group.empty())
            if (const auto group = emptied.find(UpperCase(lines[i].group)); group != emptied.end() && group->second)
                dropped[i] = true;
}

// Lines the card had none for go after the last line that held a field, else
// before the UID, else before END.
std::size_t MergePlan::InsertionPoint() const
{
    const std::vector<Line>& lines = m_card.layout.lines;
    for (std::size_t i = lines.size(); i-- > 0;)
        if (lines[i].name != "UID" && Owned(static_cast<int>(i)))
            return lines[i].extent.end;
    for (const Line& line : lines)
        if (line.name == "UID")
            return line.extent.begin;
    return ContentEnd(m_card.layout);
}

// The VERSION line stays when it is the only one, stands right after BEGIN (the
// lines before it would be read as version 2.1) and says the version the card keeps.
bool MergePlan::KeepsVersion() const
{
    const VCardReader::CardLayout& layout = m_card.layout;
    if (layout.versions.size() != 1 || layout.versions[0].begin != layout.beginLine.end)
        return false;
    const VCardReader::Extent extent = layout.versions[0];
    std::string_view line = m_bytes.substr(extent.begin, extent.end - extent.begin);
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line == VersionLine(layout.version);
}

std::vector<Piece> MergePlan::Pieces() const
{
    const VCardReader::CardLayout& layout = m_card.layout;
    const std::vector<Line>& lines = layout.lines;
    std::vector<Piece> pieces;
    std::size_t top = layout.beginLine.end;
    if (KeepsVersion()) {
        top = layout.versions[0].end;
    } else {
        std::string version;
        vcardwriter::AppendFolded(VersionLine(layout.version), version);
        pieces.push_back(Insert(top, std::move(version)));
        for (const VCardReader::Extent& extent : layout.versions)
            pieces.push_back(Drop(extent));
    }
    const std::vector<bool> dropped = Dropped();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (dropped[i])
            pieces.push_back(Drop(lines[i].extent));

    const std::size_t insertAt = InsertionPoint();
    for (std::size_t j = 0; j < m_lines.size(); ++j) {
        const Planned& planned = m_lines[j];
        const int mark = static_cast<int>(j);
        if (AllAtTop() || (planned.cardLine < 0 && m_placement == Placement::NewAtTop)) {
            pieces.push_back(Insert(top, WrittenText(planned), mark));
        } else if (planned.cardLine < 0) {
            pieces.push_back(Insert(planned.uid ? ContentEnd(layout) : insertAt, WrittenText(planned), mark));
        } else if (planned.form != Form::Kept) {
            const VCardReader::Extent extent = lines[static_cast<std::size_t>(planned.cardLine)].extent;
            pieces.push_back(Write(extent.begin, extent.end, Text(planned), mark));
        } else {
            pieces.push_back(Keep(lines[static_cast<std::size_t>(planned.cardLine)].extent, mark));
            for (int companion : planned.companions)
                pieces.push_back(Keep(lines[static_cast<std::size_t>(companion)].extent, mark));
        }
    }
    if (!layout.hasEnd) {
        // The card ran to the end of the file or into the next card: it is closed
        // here, and so is each card nested in it that was left open, or the next
        // read would take this END for the nested card's.
        std::string end;
        for (std::size_t i = 0; i <= layout.unclosedNested; ++i)
            vcardwriter::AppendFolded("END:VCARD", end);
        pieces.push_back(Insert(layout.card.end, std::move(end)));
    }
    return pieces;
}

std::string MergePlan::Text(const Planned& planned) const
{
    if (planned.form == Form::Written)
        return WrittenText(planned);
    const auto index = static_cast<std::size_t>(planned.cardLine);
    const VCardReader::Extent extent = m_card.layout.lines[index].extent;
    const std::string line = vcardkeptline::Rewritten({m_bytes.substr(extent.begin, extent.end - extent.begin),
                                                       m_card.properties[index], m_card.layout.version,
                                                       planned.line, m_card.person, m_form});
    if (line.empty())
        return WrittenText(planned);
    std::string out;
    vcardwriter::AppendFolded(line, out);
    return out;
}

std::string MergePlan::WrittenText(const Planned& planned) const
{
    vcardwriter::Line line = planned.line;
    const VCardReader::CardLayout& layout = m_card.layout;
    if (line.name == "N" && !layout.nameTitles.empty()) {
        // The honorific prefix and suffix have no field: they stay as written.
        // The writer's N ends in their two empty components.
        line.value.resize(line.value.size() - 2);
        line.value.append(";").append(layout.nameTitles);
    }
    const std::string_view group =
        planned.cardLine >= 0 ? std::string_view(layout.lines[static_cast<std::size_t>(planned.cardLine)].group)
                              : std::string_view();
    const std::string_view pref = Rankable(line.name) && KeptPreferred(line.name) ? ",pref" : "";
    std::string out;
    vcardwriter::AppendLine(line, group, pref, out);
    return out;
}

MergePlan::Outcome MergePlan::Check(const vcardsplice::Result& merged, const ReadCard& back)
{
    if (!back.parsed)
        return Outcome::GiveUp;
    const std::vector<Line>& lines = back.layout.lines;
    std::vector<bool> failed(m_lines.size(), false);
    for (const auto& [mark, offset] : merged.marks) {
        const auto line = std::lower_bound(lines.begin(), lines.end(), offset,
                                           [](const Line& l, std::size_t at) { return l.extent.begin < at; });
        const bool found = line != lines.end() && line->extent.begin == offset;
        const auto index = static_cast<std::size_t>(mark);
        if (!ReadsAsPlanned(m_lines[index], found ? &*line : nullptr, back))
            failed[index] = true;
    }
    // A line the card lacked may be taken in by the line before it (a value
    // left open by a soft line break): the new lines go right after VERSION
    // first, so that the card's unchanged lines can stay as they are.
    const bool newLineFailed = std::any_of(m_lines.begin(), m_lines.end(), [&](const Planned& planned) {
        return failed[static_cast<std::size_t>(&planned - m_lines.data())] && planned.cardLine < 0;
    });
    if (newLineFailed && m_placement == Placement::InPlace) {
        m_placement = Placement::NewAtTop;
        return Outcome::Retry;
    }
    // A line kept byte for byte may read otherwise in its new surroundings (a
    // card of version 2.1 becomes 3.0, which unfolds differently), and one whose
    // head places it otherwise now needs the writer's head. A line already in
    // the writer's form may have failed only because of such a neighbour.
    bool retry = false;
    bool stuck = false;
    for (std::size_t j = 0; j < m_lines.size(); ++j) {
        if (!failed[j])
            continue;
        Form& form = m_lines[j].form;
        if (form == Form::Written) {
            stuck = true;
            continue;
        }
        form = form == Form::Kept ? Form::Rewritten : Form::Written;
        retry = true;
    }
    if (stuck && !retry)
        return Outcome::GiveUp;
    return retry ? Outcome::Retry : Outcome::Holds;
}

// Whether the line read back fills the planned line's fields with the contact's
// values, and no other field.
bool MergePlan::ReadsAsPlanned(const Planned& planned, const Line* line, const ReadCard& back) const
{
    if (line == nullptr || line->name != planned.line.name)
        return false;
    if (planned.uid)
        return back.layout.uid == m_uid;
    const std::uint32_t fields = planned.line.fields;
    if ((line->fields & ~fields) != 0)
        return false;
    for (int id = 1; id <= CPerson::kFieldCount; ++id) {
        if ((fields & FieldBit(id)) == 0)
            continue;
        const bool filled = (line->fields & FieldBit(id)) != 0;
        if (filled ? back.person.Field(id) != m_form.Field(id) : !m_form.Field(id).empty())
            return false;
    }
    return true;
}

} // namespace vcardmerge
