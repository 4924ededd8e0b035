// vCard in and out with 100,000 contacts: reading a file of 100,000 cards (as
// our export writes them, folded and escaped), and writing the vCard and CSV
// exports of the same contacts.
#include "model/csvwriter.h"
#include "model/vcardreader.h"
#include "model/vcardwriter.h"

#include "model_contacts.h"

#include <benchmark/benchmark.h>

#include <streambuf>

namespace {

constexpr std::size_t kContacts = 100000;

// Built on the first call and kept for the whole run, so the benchmarks share the same contacts.
const std::vector<CPerson>& Contacts()
{
    static const std::vector<CPerson> persons = benchdata::ContactMaker().Make(kContacts);
    return persons;
}

// The first call also makes the contacts, through Contacts().
const std::string& VCardBytes()
{
    static const std::string bytes = vcardwriter::Write(Contacts());
    return bytes;
}

// Reads straight from the string's memory, with no copy, so the string must outlive the buffer.
// Seeking is not overridden: a stream on it only reads forward.
class MemoryBuffer final : public std::streambuf {
public:
    explicit MemoryBuffer(const std::string& bytes)
    {
        // setg takes non-const pointers; no put area is set, so nothing is written through them.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

void BM_ReadVCards(benchmark::State& state)
{
    // Fetched before the loop, which keeps making the file out of the timing.
    const std::string& bytes = VCardBytes();
    for (auto _ : state) {
        // A pass leaves the read position at the end, so each iteration needs a fresh buffer and
        // stream.
        MemoryBuffer buffer(bytes);
        std::istream in(&buffer);
        VCardReader reader(in);
        std::vector<CPerson> persons;
        reader.AppendCards(persons);
        if (persons.size() != kContacts)
            state.SkipWithError("wrong number of cards");
        benchmark::DoNotOptimize(persons.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["cards"] = static_cast<double>(kContacts);
}
BENCHMARK(BM_ReadVCards)->Unit(benchmark::kMillisecond);

void BM_WriteVCards(benchmark::State& state)
{
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = vcardwriter::Write(Contacts());
        // Every pass writes the same contacts, so the last size stands for all of them in the byte
        // count.
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteVCards)->Unit(benchmark::kMillisecond);

// The rate counts CSV bytes, so compare times, not bytes per second, with BM_WriteVCards.
void BM_WriteCsv(benchmark::State& state)
{
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = csvwriter::Write(Contacts());
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteCsv)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
