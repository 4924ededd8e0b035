// vCard in and out with 100,000 contacts: reading a file of 100,000 cards (as
// our export writes them, folded and escaped; as other address books write them;
// and our export from a file on disk, as the document imports it), and writing
// the vCard and CSV exports of the same contacts.
#include "model/csvwriter.h"
#include "model/memorystream.h"
#include "model/textdecoder.h"
#include "model/vcardreader.h"
#include "model/vcardwriter.h"

#include "model_contacts.h"
#include "model_peercards.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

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

const std::string& PeerVCardBytes()
{
    static const std::string bytes = benchdata::PeerCardWriter().Write(Contacts());
    return bytes;
}

// Our export in a temporary file, removed when the program ends.
class ExportFile final {
public:
    ExportFile()
        : m_path(std::filesystem::temp_directory_path() / ("pelmora-bench-" + std::to_string(::getpid()) + ".vcf"))
    {
        std::ofstream out(m_path, std::ios::binary);
        out << VCardBytes();
    }
    ~ExportFile() { std::filesystem::remove(m_path); }
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void ReadAll(benchmark::State& state, std::istream& in)
{
    VCardReader reader(in);
    std::vector<CPerson> persons;
    reader.AppendCards(persons);
    if (persons.size() != kContacts)
        state.SkipWithError("wrong number of cards");
    benchmark::DoNotOptimize(persons.data());
}

void ReadFromMemory(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        MemoryStreamBuffer buffer(bytes);
        std::istream in(&buffer);
        ReadAll(state, in);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["cards"] = static_cast<double>(kContacts);
}

void BM_ReadVCards(benchmark::State& state) { ReadFromMemory(state, VCardBytes()); }
BENCHMARK(BM_ReadVCards)->Unit(benchmark::kMillisecond);

void BM_ReadPeerVCards(benchmark::State& state) { ReadFromMemory(state, PeerVCardBytes()); }
BENCHMARK(BM_ReadPeerVCards)->Unit(benchmark::kMillisecond);

// The file opened and decoded as the document's import opens it (from the page
// cache after the first pass).
void BM_ReadVCardFile(benchmark::State& state)
{
    static const ExportFile file;
    for (auto _ : state) {
        auto raw = std::make_unique<std::ifstream>(file.Path(), std::ios::in | std::ios::binary);
        const std::unique_ptr<std::istream> in = DecodedImportStream(std::move(raw));
        ReadAll(state, *in);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * VCardBytes().size()));
    state.counters["cards"] = static_cast<double>(kContacts);
}
BENCHMARK(BM_ReadVCardFile)->Unit(benchmark::kMillisecond);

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
