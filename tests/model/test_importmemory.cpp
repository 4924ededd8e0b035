// An import whose memory runs out at each point of reading a large record: the
// records before it are kept and nothing else, whichever allocation fails. This
// executable has its own operator new, which fails one chosen large allocation.
#include "model/csvimporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <streambuf>

namespace {

constexpr std::size_t kLarge = 1 << 20;
// Large allocations so far, and the number of the one that fails (0: none).
std::size_t g_largeAllocations = 0;
std::size_t g_failingAllocation = 0;

} // namespace

void* operator new(std::size_t size)
{
    if (size >= kLarge && ++g_largeAllocations == g_failingAllocation)
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// A stream over bytes it does not copy, so that opening it allocates nothing large.
class BytesBuffer final : public std::streambuf {
public:
    explicit BytesBuffer(const std::string& bytes)
    {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

struct BytesStream final : std::istream {
    explicit BytesStream(const std::string& bytes) : std::istream(nullptr), buffer(bytes) { rdbuf(&buffer); }
    BytesBuffer buffer;
};

CsvImporter::Result ImportFailingAt(const std::string& bytes, std::size_t failing)
{
    g_largeAllocations = 0;
    g_failingAllocation = failing;
    CsvImporter::Result result = CsvImporter::Run([&bytes] { return std::make_unique<BytesStream>(bytes); }, {});
    g_failingAllocation = 0;
    return result;
}

TEST(ImportMemory, AFailedAllocationAnywhereInARecordKeepsOnlyTheRecordsBeforeIt)
{
    // The streets are joined when both are there: the contact is built in more than one step.
    const std::string bytes = "First Name,Home Street,Home Street 2,Notes\r\nAnn,,,short\r\nBob,Via Roma 1,"
                              + std::string(3 * kLarge, 's') + "," + std::string(2 * kLarge, 'n') + "\r\nCid,,,x\r\n";
    const std::size_t allocations = [&] {
        const CsvImporter::Result whole = ImportFailingAt(bytes, 0);
        EXPECT_EQ(whole.persons.size(), 3u);
        EXPECT_FALSE(whole.outOfMemory);
        return g_largeAllocations;
    }();
    ASSERT_GE(allocations, 3u) << "reading the cells and building the contact";
    for (std::size_t failing = 1; failing <= allocations; ++failing) {
        SCOPED_TRACE(testing::Message() << "large allocation " << failing << " of " << allocations << " fails");
        const CsvImporter::Result result = ImportFailingAt(bytes, failing);
        EXPECT_TRUE(result.outOfMemory);
        ASSERT_EQ(result.persons.size(), 1u) << "no contact, not even a blank one, for the record that failed";
        EXPECT_EQ(result.persons[0].Field(CPerson::FirstName), "Ann");
        EXPECT_EQ(result.summary.imported, 1u);
    }
}

} // namespace
