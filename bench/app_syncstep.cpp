// One sync step in the running program: 10,000 of 20,000 contacts removed at
// scattered places, 1,000 changed and 1,000 added, in a list sorted by name;
// applying it (redo) and taking it back (undo), the rows following every time.
#include "app_running.h"
#include "model/syncplan.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kContacts = 20000;

struct Synced : benchdata::RunningProgram {
    Synced() : RunningProgram(kContacts)
    {
        CPelmoraDoc& doc = *app.Document();
        doc.BeginSync();
        SyncPlan plan;
        plan.identities = doc.SyncIdentities();
        for (std::size_t i = 0; i < kContacts; i += 2)
            plan.removedContacts.push_back(i);
        for (std::size_t i = 1; i < kContacts; i += 20)
            plan.updatedContacts.push_back({i, maker.Make()});
        for (CPerson& person : Make(1000))
            plan.addedContacts.push_back({std::move(person), NewSyncIdentity()});
        doc.ApplySyncPlan(plan);
        if (RowCount() != kContacts / 2 + 1000)
            std::abort();
    }
};

void BM_SyncStepRedo(benchmark::State& state)
{
    Synced synced;
    synced.TimeRedo(state, kContacts / 2 + 1000);
    state.SetItemsProcessed(state.iterations() * (kContacts / 2 + 2000));
}
BENCHMARK(BM_SyncStepRedo)->Unit(benchmark::kMillisecond);

void BM_SyncStepUndo(benchmark::State& state)
{
    Synced synced;
    synced.TimeUndo(state, kContacts);
    state.SetItemsProcessed(state.iterations() * (kContacts / 2 + 2000));
}
BENCHMARK(BM_SyncStepUndo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchdata::RunQtBenchmarks(argc, argv); }
