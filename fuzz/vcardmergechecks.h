#pragma once
// What the sync folder's merge must hold for any input, shared by the fuzz target
// and the unit test that replays its findings. The first input byte picks the
// contact: one made from the last bytes, the card's own (the contact unchanged),
// or the card's own with some fields replaced by those made from the last bytes
// (chosen by the bits of the second byte); the rest is the card file.
#include "model/person.h"
#include "model/synchash.h"
#include "model/vcardmerge.h"
#include "model/vcardreader.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vcardmergechecks {

// A contact from bytes: each field a slice of them (29 slices, some empty).
inline CPerson ContactFrom(std::string_view bytes)
{
    CPerson person;
    CPerson::Fields fields{};
    std::size_t at = 0;
    for (int i = 0; i < CPerson::kFieldCount && at < bytes.size(); ++i) {
        const std::size_t length = static_cast<unsigned char>(bytes[at]) % 12;
        ++at;
        fields[static_cast<std::size_t>(i)] = bytes.substr(at, std::min(length, bytes.size() - at));
        at += fields[static_cast<std::size_t>(i)].size();
    }
    person.SetFields(fields);
    return person;
}

// Each field the contact has, the card has too; a field the contact leaves empty
// may have been filled by a further value the card holds.
inline bool HoldsEveryField(const CPerson& read, const CPerson& person)
{
    const CPerson form = synchash::CardForm(person);
    for (int id = 1; id <= CPerson::kFieldCount; ++id)
        if (!form.Field(id).empty() && read.Field(id) != form.Field(id))
            return false;
    return true;
}

inline VCardReader::CardLayout LayoutOf(std::string_view card)
{
    std::istringstream in{std::string(card)};
    VCardReader reader(in);
    VCardReader::CardLayout layout;
    reader.SetLayout(&layout);
    CPerson ignored;
    reader.ReadCard(ignored);
    return layout;
}

// Whether each of the lines appears in merged byte for byte, in their order.
inline bool KeptInOrder(std::string_view card, const std::vector<VCardReader::Extent>& lines, std::string_view merged)
{
    std::size_t at = 0;
    for (const VCardReader::Extent& line : lines) {
        const std::size_t found = merged.find(card.substr(line.begin, line.end - line.begin), at);
        if (found == std::string_view::npos)
            return false;
        at = found + (line.end - line.begin);
    }
    return true;
}

// The lines that the merge must keep as they stand: those it does not own (no
// field, no composed name, no UID, not the first N or ORG it writes over, no
// group label it may drop with its group) whatever the contact; when the card's
// own contact is merged onto a card that keeps its version (3.0 or 4.0, its only
// VERSION first), the lines that hold fields too.
inline std::vector<VCardReader::Extent> LinesToKeep(std::string_view card, bool ownContact)
{
    const VCardReader::CardLayout layout = LayoutOf(card);
    const bool sameVersion = layout.version != 21 && layout.versions.size() == 1
                          && layout.versions[0].begin == layout.beginLine.end;
    std::vector<VCardReader::Extent> kept;
    bool seenName = false;
    bool seenOrganisation = false;
    for (const VCardReader::CardLayout::Line& line : layout.lines) {
        const bool owned = line.fields != 0 || line.composedName || line.name == "UID"
                        || (line.name == "N" && !seenName) || (line.name == "ORG" && !seenOrganisation)
                        || (line.name == "X-ABLABEL" && !line.group.empty());
        seenName = seenName || line.name == "N";
        seenOrganisation = seenOrganisation || line.name == "ORG";
        if (!owned || (ownContact && sameVersion && line.fields != 0))
            kept.push_back(line.extent);
    }
    return kept;
}

// What the merge of input breaks, or nothing.
inline std::string Fault(std::string_view input)
{
    if (input.empty())
        return {};
    const unsigned choice = static_cast<unsigned char>(input[0]) % 3;
    const std::string_view card = input.substr(1);
    const vcardmerge::SyncCard existing = vcardmerge::ReadForSync(card);
    const CPerson made = ContactFrom(card.substr(card.size() / 2));
    CPerson person = made;
    if (existing.parsed && choice != 0) {
        person = existing.person;
        const unsigned pick = card.empty() ? 0 : static_cast<unsigned char>(card[0]);
        for (int id = 1; choice == 2 && id <= CPerson::kFieldCount; ++id)
            if ((pick >> (id % 8)) & 1)
                person.SetField(id, made.Field(id));
    }
    const std::string uid = existing.uid.empty() ? std::string("0f1e2d3c-4b5a-4978-8a9b-0c1d2e3f4a5b") : existing.uid;

    // A merge keeps the card's other lines and writes the contact's: each field
    // at most twice (the display name may be composed from it), escaped, folded.
    // Any more would be a card that grows.
    const auto bound = [](std::size_t kept, const CPerson& contact) {
        return 2 * kept + 1024 + 5 * contact.StoredSize();
    };
    const std::string merged = vcardmerge::Merge(card, person, uid);
    if (merged.size() > bound(card.size(), person))
        return "the merge grew the card";
    if (existing.parsed && !KeptInOrder(card, LinesToKeep(card, choice == 1), merged))
        return "a line the merge had to keep is not in the merged card as it stood";
    const vcardmerge::SyncCard read = vcardmerge::ReadForSync(merged);
    if (!read.parsed)
        return "the merged card does not parse";
    if (!HoldsEveryField(read.person, person))
        return "a field of the contact is not in the merged card";
    if (synchash::SameFields(read.person, person) && vcardmerge::Merge(merged, person, uid) != merged)
        return "merging the same contact again changed the card";

    // The contact as the card now reads is what the sync takes in; merging it
    // again settles the card, and from then on merging changes nothing.
    const std::string settled = vcardmerge::Merge(merged, read.person, uid);
    const vcardmerge::SyncCard settledRead = vcardmerge::ReadForSync(settled);
    if (!settledRead.parsed || !synchash::SameFields(settledRead.person, read.person))
        return "the settled card does not read back as the contact";
    if (vcardmerge::Merge(settled, read.person, uid) != settled)
        return "merging the settled card again changed it";
    if (settledRead.uid != uid)
        return "the UID written is not the one read";
    if (settled.size() > bound(merged.size(), read.person))
        return "settling grew the card";
    return {};
}

} // namespace vcardmergechecks
