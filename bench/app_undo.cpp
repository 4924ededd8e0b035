// Taking back and redoing a 100,000-contact import in the running program: the
// collection and the list's rows follow every step, in a list sorted by name so
// that the rows are not in collection order.
#include "app/pelmoraapp.h"
#include "model/importsummary.h"
#include "model/pelmoradoc.h"
#include "platform/profilestore.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"

#include "model_contacts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Size of the second import and the items counted per iteration; after a redo the list holds 1000
// + 100000 = 101000 rows.
constexpr int kContacts = 100000;

// The program with 1,000 contacts of its own and a sorted list; then one import.
struct Running {
    // Declared before app, so it is destroyed after it: the directory still exists while app is
    // torn down.
    QTemporaryDir dir;
    CPelmoraApp app;

    Running()
    {
        // This has to come before InitWithOptions, so that start-up already finds the store in
        // memory.
        ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
        StartOptions options;
        options.location = StartOptions::DataLocation::Directory;
        options.dataDirectory = dir.path();
        if (!app.InitWithOptions(options))
            std::abort();
        benchdata::ContactMaker maker;
        std::vector<CPerson> own(1000);
        for (CPerson& person : own)
            person = maker.Make();
        app.Document()->ImportContacts(std::move(own), {}, QStringLiteral("own.csv"));
        CContactListCtrl& list = app.GetView()->List();
        // The arguments are item data, here the contact's position in m_arrPersons plus one: 1
        // stands for persons[0].
        list.SortItems([&](std::uint32_t a, std::uint32_t b) {
            const auto& persons = app.Document()->m_arrPersons;
            return persons[a - 1].Field(CPerson::Name).compare(persons[b - 1].Field(CPerson::Name));
        });
        std::vector<CPerson> imported(kContacts);
        for (CPerson& person : imported)
            person = maker.Make();
        // Imported last, so this is the step the first OnUndo takes back, leaving the 1000 own
        // contacts. The same maker goes on with its sequence instead of starting over.
        app.Document()->ImportContacts(std::move(imported), {}, QStringLiteral("big.csv"));
    }
};

void BM_UndoImport(benchmark::State& state)
{
    Running running;
    CPelmoraDoc& doc = *running.app.Document();
    // Each pass starts with the import in place: the redo in the paused part puts the 101000 rows
    // back for the next timed undo.
    for (auto _ : state) {
        doc.OnUndo();
        state.PauseTiming();
        if (running.app.GetView()->List().GetItemCount() != 1000)
            state.SkipWithError("rows not taken back");
        doc.OnRedo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_UndoImport)->Unit(benchmark::kMillisecond);

void BM_RedoImport(benchmark::State& state)
{
    Running running;
    CPelmoraDoc& doc = *running.app.Document();
    for (auto _ : state) {
        state.PauseTiming();
        doc.OnUndo();
        state.ResumeTiming();
        doc.OnRedo();
        if (running.app.GetView()->List().GetItemCount() != 1000 + kContacts)
            state.SkipWithError("rows not back");
    }
    state.SetItemsProcessed(state.iterations() * kContacts);
}
BENCHMARK(BM_RedoImport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks the platform when QApplication is constructed, so the default is set first; a value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
