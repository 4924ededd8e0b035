// Taking back and redoing a 100,000-contact import in the running program: the
// collection and the list's rows follow every step, in a list sorted by name so
// that the rows are not in collection order.
#include "app_running.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Size of the second import and the items counted per iteration; after a redo the list holds 1000
// + 100000 = 101000 rows.
constexpr int kContacts = 100000;

// The program with 1,000 contacts of its own and a sorted list; then one import.
struct Running : benchdata::RunningProgram {
    Running() : RunningProgram(1000) { app.Document()->ImportContacts(Make(kContacts), {}, QStringLiteral("big.csv")); }
};

void BM_UndoImport(benchmark::State& state)
{
    Running running;
    running.TimeUndo(state, 1000);
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_UndoImport)->Unit(benchmark::kMillisecond);

void BM_RedoImport(benchmark::State& state)
{
    Running running;
    running.TimeRedo(state, 1000 + kContacts);
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_RedoImport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchdata::RunQtBenchmarks(argc, argv); }
