#include "model/vcardmerge.h"

#include "model/memorystream.h"
#include "model/synchash.h"
#include "model/vcardmergeplan.h"
#include "model/vcardreader.h"
#include "model/vcardsplice.h"
#include "model/vcardwriter.h"

#include <istream>

namespace vcardmerge {

namespace {

// The first card of bytes with its layout; its properties too when the card is
// to be rewritten.
ReadCard Read(std::string_view bytes, bool withProperties)
{
    ReadCard read;
    MemoryStreamBuffer buffer(bytes);
    std::istream in(&buffer);
    VCardReader reader(in);
    reader.SetLayout(&read.layout);
    read.parsed = reader.ReadCard(read.person);
    if (read.parsed && withProperties)
        read.properties = VCardReader::KeptProperties(reader.CardProperties());
    return read;
}

} // namespace

SyncCard ReadForSync(std::string_view bytes)
{
    ReadCard read = Read(bytes, false);
    SyncCard card;
    card.parsed = read.parsed;
    if (read.parsed) {
        card.person = std::move(read.person);
        card.uid = std::move(read.layout.uid);
    }
    return card;
}

std::string Merge(std::string_view existing, const CPerson& person, std::string_view uid)
{
    const ReadCard card = Read(existing, true);
    if (!card.parsed) {
        std::string out;
        vcardwriter::AppendCard(person, uid, out);
        return out;
    }
    // The plan keeps as much of the card as reads back as the contact: each
    // retry moves the new lines to the top or writes at least one line more
    // plainly, and at last all the contact's lines go to the top, where they
    // read back whatever the card holds.
    MergePlan plan(existing, card, person, uid);
    for (;;) {
        vcardsplice::Result merged = vcardsplice::Splice(existing, plan.Pieces());
        if (plan.AllAtTop())
            return std::move(merged.bytes);
        switch (plan.Check(merged, Read(merged.bytes, false))) {
        case MergePlan::Outcome::Holds: return std::move(merged.bytes);
        case MergePlan::Outcome::Retry: break;
        case MergePlan::Outcome::GiveUp: plan.MoveToTop(); break;
        }
    }
}

bool ReadsBackAs(std::string_view card, const CPerson& person)
{
    const SyncCard read = ReadForSync(card);
    return read.parsed && synchash::SameFields(read.person, person);
}

} // namespace vcardmerge
