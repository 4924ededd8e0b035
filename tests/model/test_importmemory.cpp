// An import whose memory runs out at each point of reading a large record: the
// records before it are kept and nothing else, whichever allocation fails, read in
// order or in pieces on threads. This executable has its own operator new, which
// fails one chosen large allocation, or every allocation from a chosen size on.
#include "model/csvimporter.h"
#include "model/memorystream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kLarge = 1 << 20;
// Large allocations so far, and the number of the one that fails (0: none).
std::atomic<std::size_t> g_largeAllocations = 0;
std::atomic<std::size_t> g_failingAllocation = 0;
// Every allocation of at least this many bytes fails (0: none).
std::atomic<std::size_t> g_failingFrom = 0;

} // namespace

void* operator new(std::size_t size)
{
    if (size >= kLarge && ++g_largeAllocations == g_failingAllocation)
        throw std::bad_alloc();
    if (g_failingFrom != 0 && size >= g_failingFrom)
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// A stream over bytes it does not copy, so that opening it allocates nothing large.
struct BytesStream final : std::istream {
    explicit BytesStream(const std::string& bytes) : std::istream(nullptr), buffer(bytes) { rdbuf(&buffer); }
    MemoryStreamBuffer buffer;
};

CsvImporter::Result Import(const std::string& bytes, CsvImporter::Sharing sharing)
{
    return CsvImporter::Run([&bytes] { return std::make_unique<BytesStream>(bytes); }, {}, {}, sharing);
}

CsvImporter::Result ImportFailingAt(const std::string& bytes, std::size_t failing, CsvImporter::Sharing sharing)
{
    g_largeAllocations = 0;
    g_failingAllocation = failing;
    CsvImporter::Result result = Import(bytes, sharing);
    g_failingAllocation = 0;
    return result;
}

// In order, and in pieces small enough that every large allocation is one of the
// large record's, in the order they are made.
const CsvImporter::Sharing kSharings[] = {{CsvImporter::kPieceBytes, 1}, {64 * 1024, 3}};

TEST(ImportMemory, AFailedAllocationAnywhereInARecordKeepsOnlyTheRecordsBeforeIt)
{
    // The streets are joined when both are there: the contact is built in more than one step.
    const std::string bytes = "First Name,Home Street,Home Street 2,Notes\r\nAnn,,,short\r\nBob,Via Roma 1,"
                              + std::string(3 * kLarge, 's') + "," + std::string(2 * kLarge, 'n') + "\r\nCid,,,x\r\n";
    for (const CsvImporter::Sharing& sharing : kSharings) {
        SCOPED_TRACE(testing::Message() << sharing.threads << " threads");
        const std::size_t allocations = [&] {
            const CsvImporter::Result whole = ImportFailingAt(bytes, 0, sharing);
            EXPECT_EQ(whole.persons.size(), 3u);
            EXPECT_FALSE(whole.outOfMemory);
            return g_largeAllocations.load();
        }();
        ASSERT_GE(allocations, 3u) << "reading the cells and building the contact";
        for (std::size_t failing = 1; failing <= allocations; ++failing) {
            SCOPED_TRACE(testing::Message() << "large allocation " << failing << " of " << allocations << " fails");
            const CsvImporter::Result result = ImportFailingAt(bytes, failing, sharing);
            EXPECT_TRUE(result.outOfMemory);
            ASSERT_EQ(result.persons.size(), 1u) << "no contact, not even a blank one, for the record that failed";
            EXPECT_EQ(result.persons[0].Field(CPerson::FirstName), "Ann");
            EXPECT_EQ(result.summary.imported, 1u);
        }
    }
}

// Memory that runs out for a record in pieces on threads ends the import where it
// ends in order: the same contacts, columns not imported and flags.
TEST(ImportMemory, InPiecesItEndsWhereItEndsInOrder)
{
    // "Extra" has a value before the large record, "Later" only after it.
    std::string bytes = "First Name,Notes,Extra,Later,Home Street,Home Street 2\r\n";
    for (int i = 0; i < 200; ++i)
        bytes += "A" + std::to_string(i) + ",\"note\r\n" + std::to_string(i) + "\"," + (i == 150 ? "x" : "") + ",,s,t\r\n";
    bytes += "Big," + std::string(3 * kLarge, 'n') + ",,,,\r\n";
    for (int i = 0; i < 100; ++i)
        bytes += "Z" + std::to_string(i) + ",,,z,,\r\n";
    const CsvImporter::Sharing inPieces[] = {{1, 3}, {40, 3}, {4096, 2}, {64 * 1024, 4}};
    struct Case {
        std::size_t failingFrom;
        std::size_t imported;
        std::vector<std::string> notImported;
    };
    const Case cases[] = {
        {kLarge, 200, {"Extra"}},
        {2 * kLarge, 200, {"Extra"}},
        {64 * kLarge, 301, {"Extra", "Later"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "allocations from " << c.failingFrom << " bytes fail");
        g_failingFrom = c.failingFrom;
        const CsvImporter::Result inOrder = Import(bytes, {CsvImporter::kPieceBytes, 1});
        std::vector<CsvImporter::Result> pieces;
        for (const CsvImporter::Sharing& sharing : inPieces)
            pieces.push_back(Import(bytes, sharing));
        g_failingFrom = 0;

        EXPECT_EQ(inOrder.outOfMemory, c.imported < 301);
        EXPECT_EQ(inOrder.persons.size(), c.imported);
        EXPECT_EQ(inOrder.summary.notImported, c.notImported);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "pieces of " << inPieces[i].pieceBytes << " on " << inPieces[i].threads);
            EXPECT_TRUE(pieces[i].persons == inOrder.persons);
            EXPECT_EQ(pieces[i].summary.notImported, inOrder.summary.notImported);
            EXPECT_EQ(pieces[i].outOfMemory, inOrder.outOfMemory);
            EXPECT_EQ(pieces[i].readError, inOrder.readError);
        }
    }
}

} // namespace
