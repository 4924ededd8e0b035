// The sync folder's model on 10,000 contacts: a reconciliation with nothing to
// do, one where every card changed outside, and the merge and sync reading of a
// card each.
#include "model/synchash.h"
#include "model/syncplan.h"
#include "model/vcardmerge.h"

#include "model_contacts.h"

#include <benchmark/benchmark.h>

namespace {

// Measures planning and card work on one synthetic folder. Each benchmark builds its own Folder
// before its timed loop, so making contacts, cards and hashes isn't counted. The two planning
// benchmarks share TimePlans and differ only in the listing and cards they hand it; the third
// leaves planning out and works on single cards.
constexpr int kContacts = 10000;

// Index i means the same contact in contacts, identities and cards, while agreed is keyed by file
// name. The hashes are taken from the very contact and card stored, so a new Folder is in its
// agreed state.
struct Folder {
    std::vector<CPerson> contacts;
    std::vector<SyncIdentity> identities;
    std::vector<std::string> cards;
    FolderHashes agreed;

    Folder()
    {
        benchdata::ContactMaker maker;
        for (int i = 0; i < kContacts; ++i) {
            contacts.push_back(maker.Make());
            SyncIdentity identity = NewSyncIdentity();
            identity.fileName = identity.uid + ".vcf";
            identity.agreedHash = synchash::FieldHash(contacts.back());
            cards.push_back(vcardmerge::Merge("", contacts.back(), identity.uid));
            agreed[identity.fileName] = synchash::BytesHash(cards.back());
            // Moved last, because the lines above still read uid and fileName.
            identities.push_back(std::move(identity));
        }
    }
};

// Plans the folder's contacts against listing and cards; the run fails with
// error when a plan is not as expected.
template <typename IsExpected>
void TimePlans(benchmark::State& state, const Folder& folder, const FolderHashes& listing, const FolderCards& cards,
               IsExpected isExpected, const char* error)
{
    for (auto _ : state) {
        const SyncPlan plan = PlanSync({folder.contacts, folder.identities, folder.agreed, listing, cards, ""});
        // The check runs inside the timed loop, so isExpected must stay cheap.
        if (!isExpected(plan))
            state.SkipWithError(error);
    }
    // One iteration plans the whole folder: 50 iterations count as 500,000 items.
    state.SetItemsProcessed(state.iterations() * kContacts);
}

void BM_PlanNothingToDo(benchmark::State& state)
{
    const Folder folder;
    TimePlans(
        state, folder, folder.agreed, {},
        [](const SyncPlan& plan) { return plan.writes.empty() && !plan.ChangesContacts(); }, "something to do");
}
BENCHMARK(BM_PlanNothingToDo)->Unit(benchmark::kMillisecond);

void BM_PlanEveryCardChangedOutside(benchmark::State& state)
{
    const Folder folder;
    benchdata::ContactMaker maker(7);
    FolderHashes listing;
    FolderCards cards;
    for (int i = 0; i < kContacts; ++i) {
        const std::string& file = folder.identities[static_cast<std::size_t>(i)].fileName;
        // Only the outside card changes; the folder's contact and agreed hashes stay as built, so
        // the difference shows on one side alone.
        const std::string card = vcardmerge::Merge(folder.cards[static_cast<std::size_t>(i)], maker.Make(), "x");
        listing[file] = synchash::BytesHash(card);
        cards[file] = vcardmerge::ReadForSync(card);
    }
    TimePlans(
        state, folder, listing, cards, [](const SyncPlan& plan) { return plan.updatedContacts.size() == kContacts; },
        "not every contact updated");
}
BENCHMARK(BM_PlanEveryCardChangedOutside)->Unit(benchmark::kMillisecond);

void BM_ReadForSyncAndMergeACard(benchmark::State& state)
{
    const Folder folder;
    benchdata::ContactMaker maker(11);
    const CPerson changed = maker.Make();
    std::size_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Cycles through the cards: i = 10,000 gives index 0 again.
        const std::string& card = folder.cards[i++ % folder.cards.size()];
        benchmark::DoNotOptimize(vcardmerge::ReadForSync(card));
        benchmark::DoNotOptimize(vcardmerge::Merge(card, changed, "x"));
        // Counted once per iteration, though the card is both read and merged.
        bytes += card.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ReadForSyncAndMergeACard)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
