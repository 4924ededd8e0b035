#include "model/vcardmerge.h"

#include "model/vcardwriter.h"

// UNFINISHED: Merge writes a fresh card and ReadForSync reads nothing yet.
namespace vcardmerge {

SyncCard ReadForSync(std::string_view) { return {}; }

std::string Merge(std::string_view, const CPerson& person, std::string_view uid)
{
    std::string out;
    vcardwriter::AppendCard(person, uid, out);
    return out;
}

bool ReadsBackAs(std::string_view card, const CPerson& person)
{
    const SyncCard read = ReadForSync(card);
    return read.parsed && read.person == person;
}

} // namespace vcardmerge
