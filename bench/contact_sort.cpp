// Sorting the contact view itself, as a click on a column header does, with
// 100,000 contacts: by Last Name (text), by Cellular (a numeric column) and by
// Last Name while the rows are grouped by the first letter of the Last Name.
// Before each timed sort the rows are put in First Name order (untimed), so that
// every sort starts from rows whose contacts lie scattered in the collection, as
// after the user's previous sort. The contacts are loaded from a data file, so
// that they lie in memory as they do after the program has started.

#include "contactview.h"
#include "gridlist/gridcategoryset.h"
#include "model/datafile.h"
#include "model_contacts.h"
#include "platform/profilestore.h"
#include "qtbenchmain.h"
#include "view/contactlistctrl.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kContacts = 100000;

// Generated contacts as the program has them after reading its data file.
std::vector<CPerson> LoadedContacts()
{
    std::vector<CPerson> persons;
    datafile::ReadPersons(datafile::WritePersons(benchdata::ContactMaker().Make(kContacts)), persons);
    return persons;
}

// The contact view on a document of generated contacts.
struct BenchView : benchdata::ShownContactView {
    BenchView() : ShownContactView(LoadedContacts()) {}

    CContactListCtrl& List() const { return view->List(); }

    // The list position of the column showing field id.
    int Position(int id) const
    {
        for (int position = 0; position < List().GetColumnCount(); ++position)
            if (List().GetColumnId(position) == id)
                return position;
        return -1;
    }

    // Groups the rows by the first letter of the Last Name, every group open.
    void Group()
    {
        const auto& persons = doc.m_arrPersons;
        List().m_pfnCategorize = [&persons](CGridCategorySet& set, std::uint32_t& item) {
            const std::string_view last = persons[item - 1].Field(CPerson::LastName);
            const QString name = last.empty() ? QStringLiteral("-") : QString(QLatin1Char(last[0]));
            int category = set.FindCategoryByName(name);
            if (category < 0) {
                category = set.AddCategory(name);
                set.GetCategory(category).bExpanded = 1;
            }
            set.GetCategory(category).Add(item);
        };
        List().EnableCategories(true);
    }
    void Ungroup() { List().EnableCategories(false); }
};

// Created in main, inside the application's lifetime, and destroyed before it ends.
std::unique_ptr<BenchView> g_bench;

void BM_SortContactView(benchmark::State& state, int field, bool grouped)
{
    BenchView& bench = *g_bench;
    if (grouped)
        bench.Group();
    const int column = bench.Position(field);
    const int scramble = bench.Position(CPerson::FirstName);
    if (column < 0 || scramble < 0) {
        state.SkipWithError("column not shown");
        return;
    }
    bool ascending = true;
    for (auto _ : state) {
        state.PauseTiming();
        bench.List().SortColumn(scramble, true);
        state.ResumeTiming();
        bench.List().SortColumn(column, ascending);
        ascending = !ascending;
    }
    state.counters["rows"] = bench.List().GetItemCount();
    if (grouped)
        bench.Ungroup();
}
BENCHMARK_CAPTURE(BM_SortContactView, last_name, CPerson::LastName, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortContactView, cellular_numeric, CPerson::Cellular, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortContactView, last_name_grouped, CPerson::LastName, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchdata::RunQtBenchmarks(
        argc, argv,
        [] {
            // The benchmark never reads or writes the user's stored column layout.
            ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
            g_bench = std::make_unique<BenchView>();
        },
        [] { g_bench.reset(); });
}
