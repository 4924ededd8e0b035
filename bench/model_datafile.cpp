// Loading and saving the data file: throughput for 1,000 and 100,000 contacts,
// and the heap a loaded collection takes per contact.
#include "model/datafile.h"

#include "model_contacts.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <random>
#include <string>

namespace {

const std::string& FileBytes(std::size_t count)
{
    static std::string small = datafile::WritePersons(benchdata::ContactMaker().Make(1000));
    static std::string large = datafile::WritePersons(benchdata::ContactMaker().Make(100000));
    return count == 1000 ? small : large;
}

// A cold load: a fresh collection each time, as at start-up. Destroying the
// result is not part of loading and is left out of the timing.
void BM_Load(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::string& bytes = FileBytes(count);
    for (auto _ : state) {
        std::vector<CPerson> persons;
        if (datafile::ReadPersons(bytes, persons) != datafile::LoadStatus::Ok || persons.size() != count)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(persons.data());
        state.PauseTiming();
        persons = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_bytes_per_contact"] = static_cast<double>(bytes.size()) / count;
}
BENCHMARK(BM_Load)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Loading again into a collection that already holds the contacts (the Open
// command on the same document): storage is reused, old contacts destroyed.
void BM_Reload(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::string& bytes = FileBytes(count);
    std::vector<CPerson> persons;
    datafile::ReadPersons(bytes, persons);
    for (auto _ : state) {
        datafile::ReadPersons(bytes, persons);
        benchmark::DoNotOptimize(persons.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Reload)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor under a cold load: making room for the empty contacts alone
// (29 strings, 928 bytes each, all in freshly mapped pages).
void BM_EmptyCollectionBaseline(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        std::vector<CPerson> persons;
        persons.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            persons.emplace_back();
        benchmark::DoNotOptimize(persons.data());
        state.PauseTiming();
        persons = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EmptyCollectionBaseline)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<CPerson> persons;
    datafile::ReadPersons(FileBytes(count), persons);
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = datafile::WritePersons(persons);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Save)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Changing one field of one contact, as the property sheet, an import or an undo
// does: the time depends on that contact, not on how many the collection holds.
void BM_EditOneField(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<CPerson> persons;
    datafile::ReadPersons(FileBytes(count), persons);
    std::mt19937 random(5);
    const std::string texts[] = {"Via Nuova 12", "", "ann.lee@example.org", "+39 051 1234567"};
    std::size_t i = 0;
    for (auto _ : state) {
        CPerson& person = persons[random() % count];
        person.SetField(static_cast<int>(1 + random() % CPerson::kFieldCount), texts[i++ % std::size(texts)]);
        benchmark::DoNotOptimize(person);
    }
}
BENCHMARK(BM_EditOneField)->Arg(1000)->Arg(100000);

// Bytes in allocated chunks plus the large blocks malloc maps on its own.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap in use (malloc's own accounting, overhead included) for a collection of
// 100,000 loaded contacts, the file's bytes not counted.
void BM_LoadedHeapPerContact(benchmark::State& state)
{
    const std::size_t count = 100000;
    const std::string& bytes = FileBytes(count);
    double perContact = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = HeapInUse();
        std::vector<CPerson> persons;
        datafile::ReadPersons(bytes, persons);
        const std::size_t after = HeapInUse();
        perContact = static_cast<double>(after - before) / count;
        benchmark::DoNotOptimize(persons.data());
    }
    state.counters["heap_bytes_per_contact"] = perContact;
    state.counters["sizeof_CPerson"] = sizeof(CPerson);
}
BENCHMARK(BM_LoadedHeapPerContact)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
