// Importing a 100,000-record export in the Outlook Express layout, from memory
// and from a file on disk.
#include "model/csvimporter.h"
#include "model/csvparser.h"
#include "model/csvpiecesource.h"
#include "model/memorystream.h"
#include "model/textdecoder.h"

#include "model_contacts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The 29 names stand in the same order as the entries of kFieldOrder; a column moved in one has to
// move in the other.
const char* const kHeader =
    "Name,First Name,Last Name,Middle Name,Nickname,E-mail Address,Home Street,Home City,"
    "Home Postal Code,Home State,Home Country/Region,Home Phone,Home Fax,Mobile Phone,"
    "Personal Web Page,Business Street,Business City,Business Postal Code,Business State,"
    "Business Country/Region,Business Web Page,Business Phone,Business Fax,Pager,Company,"
    "Job Title,Department,Office Location,Notes\r\n";

// Field number for each column: column 0 (Name) takes field 4, columns 1 to 3 take fields 1 to 3,
// and from column 4 on the field is the column plus one. CsvBytes indexes this up to kFieldCount -
// 1, so that count must not exceed the 29 entries.
constexpr int kFieldOrder[] = {4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                               19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a,"b" is written as "a,""b""". Streets with a second line and many notes take this path.
void AppendCell(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Built on the first call and kept until the program ends, so the benchmarks share one text. They
// call it ahead of their loops, which keeps the building out of the timing.
const std::string& CsvBytes()
{
    static const std::string bytes = [] {
        std::string out = kHeader;
        benchdata::ContactMaker maker;
        for (int i = 0; i < 100000; ++i) {
            const CPerson person = maker.Make();
            for (int column = 0; column < CPerson::kFieldCount; ++column) {
                if (column > 0)
                    out += ',';
                AppendCell(out, person.Field(kFieldOrder[column]));
            }
            out += "\r\n";
        }
        return out;
    }();
    return bytes;
}

std::size_t ImportAll(std::istream& in, std::vector<CPerson>& persons)
{
    CsvParser parser(in);
    if (!parser.ReadHeader())
        return 0;
    // As the document imports: the collection grows once, the records are moved in.
    return parser.AppendRecords(persons);
}

void BM_ImportFromMemory(benchmark::State& state)
{
    const std::string& bytes = CsvBytes();
    for (auto _ : state) {
        MemoryStreamBuffer buffer(bytes);
        std::istream in(&buffer);
        std::vector<CPerson> persons;
        if (ImportAll(in, persons) != 100000)
            state.SkipWithError("wrong number of contacts");
        benchmark::DoNotOptimize(persons.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ImportFromMemory)->Unit(benchmark::kMillisecond);

void BM_ImportFromFile(benchmark::State& state)
{
    const std::string& bytes = CsvBytes();
    const auto path = std::filesystem::temp_directory_path() / "pelmora_bench_import.csv";
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the first read. Writing it stays outside the timing.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<CPerson> persons;
        if (ImportAll(in, persons) != 100000)
            state.SkipWithError("wrong number of contacts");
        benchmark::DoNotOptimize(persons.data());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ImportFromFile)->Unit(benchmark::kMillisecond);

// The whole import as the document runs it: the file decoded, the separator
// looked up, the columns placed by name, the summary kept. Wall time: with threads
// the calling thread's CPU time would leave out the work of the others.
void TimeImports(benchmark::State& state, const CsvImporter::Opener& open, const CsvImporter::Sharing& sharing,
                 bool dropTimed)
{
    for (auto _ : state) {
        CsvImporter::Result result = CsvImporter::Run(open, {}, {}, sharing);
        if (result.persons.size() != 100000)
            state.SkipWithError("wrong number of contacts");
        benchmark::DoNotOptimize(result.persons.data());
        if (!dropTimed) {
            // The document keeps what was imported: dropping it is no part of the import.
            state.PauseTiming();
            result = {};
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CsvBytes().size()));
    state.counters["threads"] = sharing.threads;
}

// The export from memory.
void ImportThroughImporter(benchmark::State& state, const CsvImporter::Sharing& sharing, bool dropTimed = false)
{
    MemoryStreamBuffer buffer(CsvBytes());
    const auto open = [&buffer]() -> std::unique_ptr<std::istream> {
        buffer.pubseekpos(0);
        return DecodedImportStream(std::make_unique<std::istream>(&buffer));
    };
    TimeImports(state, open, sharing, dropTimed);
}

// As the program runs it: as many threads as the machine has cores, at most eight.
void BM_ImportThroughImporter(benchmark::State& state)
{
    ImportThroughImporter(state, CsvImporter::MachineSharing());
}
BENCHMARK(BM_ImportThroughImporter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same from a file on disk, opened as the document opens it.
void BM_ImportFileThroughImporter(benchmark::State& state)
{
    const std::string& bytes = CsvBytes();
    const auto path = std::filesystem::temp_directory_path() / "pelmora_bench_importer.csv";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto open = [&path]() -> std::unique_ptr<std::istream> {
        return DecodedImportStream(std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary));
    };
    TimeImports(state, open, CsvImporter::MachineSharing(), false);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportFileThroughImporter)->Unit(benchmark::kMillisecond)->UseRealTime();

// A chosen number of threads (1: every record in order on the calling thread) and
// piece size in KiB.
void BM_ImportSharing(benchmark::State& state)
{
    ImportThroughImporter(state, {static_cast<std::size_t>(state.range(1)) << 10, static_cast<unsigned>(state.range(0))});
}
BENCHMARK(BM_ImportSharing)
    ->ArgNames({"threads", "pieceKiB"})
    ->ArgsProduct({{1, 2, 4, 8}, {1024}})
    ->Args({8, 256})
    ->Args({8, 4096})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same with the imported contacts dropped inside the timing, as this benchmark
// timed the import before it ran on threads. Contacts built on other threads cost
// more to free on this one.
void BM_ImportAndDrop(benchmark::State& state)
{
    ImportThroughImporter(state, {CsvImporter::kPieceBytes, static_cast<unsigned>(state.range(0))}, true);
}
BENCHMARK(BM_ImportAndDrop)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The calling thread's own share of an import in pieces: reading the file and
// cutting it where records end. It bounds what more threads can gain.
void BM_CutIntoPieces(benchmark::State& state)
{
    const std::string& bytes = CsvBytes();
    for (auto _ : state) {
        MemoryStreamBuffer buffer(bytes);
        std::istream in(&buffer);
        CsvPieceSource source(in, {}, ',', CsvImporter::kPieceBytes);
        std::size_t total = 0;
        while (const std::optional<CsvPiece> piece = source.Next())
            total += piece->Text().size();
        if (total != bytes.size())
            state.SkipWithError("bytes lost");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CutIntoPieces)->Unit(benchmark::kMillisecond);

// The parser alone: records parsed into one reused contact, nothing kept.
void BM_ParseOnly(benchmark::State& state)
{
    const std::string& bytes = CsvBytes();
    for (auto _ : state) {
        MemoryStreamBuffer buffer(bytes);
        std::istream in(&buffer);
        CsvParser parser(in);
        parser.ReadHeader();
        CPerson person;
        while (parser.ReadRecord(person))
            benchmark::DoNotOptimize(person.Field(CPerson::FirstName).data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
