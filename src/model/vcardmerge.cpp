#include "model/vcardmerge.h"

#include "model/synchash.h"
#include "model/vcardreader.h"
#include "model/vcardwriter.h"

#include <algorithm>
#include <istream>
#include <streambuf>

namespace vcardmerge {

namespace {

using Layout = VCardReader::CardLayout;
using Extent = VCardReader::Extent;

constexpr std::string_view kLineBreak = "\r\n";

// An istream source over bytes, without copying them.
class MemoryBuffer final : public std::streambuf {
public:
    explicit MemoryBuffer(std::string_view bytes)
    {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

struct ReadCard {
    SyncCard card;
    Layout layout;
};

ReadCard Read(std::string_view bytes)
{
    ReadCard read;
    MemoryBuffer buffer(bytes);
    std::istream in(&buffer);
    VCardReader reader(in);
    reader.SetLayout(&read.layout);
    read.card.parsed = reader.ReadCard(read.card.person);
    if (read.card.parsed)
        read.card.uid = read.layout.uid;
    return read;
}

// Lines the merge writes itself: those that filled fields, the composed name,
// the UIDs and the first N (the writer writes one even when the name is empty;
// versions are the merge's too). Everything else in the card stays.
bool IsOwned(const Layout& layout, const Layout::Line& line)
{
    if (line.fields != 0 || line.composedName || line.name == "UID")
        return true;
    if (line.name != "N")
        return false;
    const auto first = std::find_if(layout.lines.begin(), layout.lines.end(),
                                    [](const Layout::Line& other) { return other.name == "N"; });
    return &*first == &line;
}

// Whether a kept line of this name is marked preferred: the contact's own line
// of the name must then be too, or the kept one would take its field when the
// card is read.
bool KeptPreferred(const Layout& layout, std::string_view name)
{
    return std::any_of(layout.lines.begin(), layout.lines.end(), [&](const Layout::Line& line) {
        return !IsOwned(layout, line) && line.preferred && line.name == name;
    });
}

// The group of the line that held the contact line's fields before ("item1" of
// item1.EMAIL). An N holds no field when the name is empty: its group is the
// first N's, which the merge writes over.
std::string_view GroupOf(const Layout& layout, const vcardwriter::Line& contactLine)
{
    for (const Layout::Line& line : layout.lines)
        if ((line.fields & contactLine.fields) != 0)
            return line.group;
    if (contactLine.name == "N")
        for (const Layout::Line& line : layout.lines)
            if (line.name == "N")
                return line.group;
    return {};
}

void AppendContactLines(const Layout& layout, const CPerson& person, std::string& out)
{
    for (vcardwriter::Line& line : vcardwriter::ContactLines(person)) {
        if (line.name == "N" && !layout.nameTitles.empty()) {
            // The honorific prefix and suffix have no field: they stay as written.
            // The writer's N ends in their two empty components.
            line.value.resize(line.value.size() - 2);
            line.value.append(";").append(layout.nameTitles);
        }
        const bool rankable = line.name == "EMAIL" || line.name == "TEL" || line.name == "ADR" || line.name == "URL";
        const std::string_view pref = rankable && KeptPreferred(layout, line.name) ? ",pref" : "";
        vcardwriter::AppendLine(line, GroupOf(layout, line), pref, out);
    }
}

// The byte ranges of the card that the merge rewrites, in order.
std::vector<Extent> OwnedExtents(const Layout& layout)
{
    std::vector<Extent> owned = layout.versions;
    for (const Layout::Line& line : layout.lines)
        if (IsOwned(layout, line))
            owned.push_back(line.extent);
    std::sort(owned.begin(), owned.end(), [](const Extent& a, const Extent& b) { return a.begin < b.begin; });
    return owned;
}

// The card's lines between BEGIN and END that the merge keeps, as they stand,
// after the contact's own lines.
void AppendKeptLines(std::string_view bytes, const Layout& layout, std::string& out)
{
    std::string kept;
    const std::size_t end = layout.hasEnd ? layout.endLine.begin : layout.card.end;
    std::size_t at = layout.beginLine.end;
    for (const Extent& owned : OwnedExtents(layout)) {
        if (owned.begin > at)
            kept.append(bytes.substr(at, owned.begin - at));
        at = std::max(at, owned.end);
    }
    if (end > at)
        kept.append(bytes.substr(at, end - at));
    // A stray line that begins with white space stood after BEGIN, which takes no
    // continuation; after the contact's lines it would continue the last of them.
    // A blank line between keeps it apart.
    if (!kept.empty() && (kept.front() == ' ' || kept.front() == '\t'))
        out.append(kLineBreak);
    out.append(kept);
}

} // namespace

SyncCard ReadForSync(std::string_view bytes) { return Read(bytes).card; }

std::string Merge(std::string_view existing, const CPerson& person, std::string_view uid)
{
    const ReadCard read = Read(existing);
    std::string out;
    if (!read.card.parsed) {
        vcardwriter::AppendCard(person, uid, out);
        return out;
    }
    const Layout& layout = read.layout;
    out.reserve(existing.size() + 512);
    out.append(existing.substr(0, layout.beginLine.end));
    // Version 4.0 stays (the card's other lines are written for it, and ours read
    // the same); 2.1 becomes 3.0, which is what card servers carry.
    vcardwriter::AppendFolded(layout.version == 40 ? "VERSION:4.0" : "VERSION:3.0", out);
    AppendContactLines(layout, person, out);
    vcardwriter::AppendFolded(std::string("UID:").append(vcardwriter::Escape(uid)), out);
    AppendKeptLines(existing, layout, out);
    if (layout.hasEnd) {
        out.append(existing.substr(layout.endLine.begin, layout.endLine.end - layout.endLine.begin));
    } else {
        // The card ran to the end of the file or into the next card: it is closed
        // here, and so is each card nested in it that was left open, or the next
        // read would take this END for the nested card's.
        if (!out.empty() && out.back() != '\n')
            out.append(kLineBreak);
        for (std::size_t i = 0; i <= layout.unclosedNested; ++i)
            vcardwriter::AppendFolded("END:VCARD", out);
    }
    out.append(existing.substr(layout.card.end));
    return out;
}

bool ReadsBackAs(std::string_view card, const CPerson& person)
{
    const SyncCard read = ReadForSync(card);
    return read.parsed && synchash::SameFields(read.person, person);
}

} // namespace vcardmerge
