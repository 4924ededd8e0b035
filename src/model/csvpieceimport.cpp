/*
 * Reads the records of a stream in pieces, parses the pieces on a worker pool and joins the
 * results in file order. The calling thread reads the stream, hands each piece out as a future,
 * and appends finished results from the front of a queue, so a later piece that is done early
 * waits its turn. Cancelling or running out of memory ends the joining, and a shared stop flag
 * then tells tasks still running to give up.
 */
#include "model/csvpieceimport.h"

#include "model/csvpiecesource.h"
#include "model/memorystream.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <iterator>
#include <optional>

namespace {

// One piece parsed on its own, as the records are read in order.
CsvRecords ReadPiece(const CsvPiece& piece, char separator, const CsvLayout& layout, const std::atomic<bool>& stopping)
{
    CsvRecords records;
    try {
        records.unplaced.assign(layout.ColumnCount(), false);
        MemoryStreamBuffer buffer(piece.Text());
        std::istream in(&buffer);
        CsvParser parser(in);
        parser.SetSeparator(separator);
        // The stop flag is looked at only when count is a multiple of kProgressEvery.
        ReadCsvRecords(parser, layout, records, [&stopping](std::size_t count) {
            return count % CsvImporter::kProgressEvery != 0 || !stopping.load(std::memory_order_relaxed);
        });
    } catch (const std::bad_alloc&) {
        // records lives outside the try, so what it held when memory ran out is still returned.
        records.outOfMemory = true;
    }
    return records;
}

// Joins the pieces' records in file order, and tells progress as the reading in
// order does, at every kProgressEvery records.
class PieceJoiner final {
public:
    PieceJoiner(CsvRecords& all, const CsvImporter::Progress& progress) : m_all(all), m_progress(progress) {}

    // False once the import ends with this piece: cancelled, or out of memory.
    bool Join(CsvRecords&& piece);
    bool Cancelled() const { return m_cancelled; }

private:
    bool TellProgress(std::size_t before);

    CsvRecords& m_all;
    const CsvImporter::Progress& m_progress;
    bool m_cancelled = false;
};

bool PieceJoiner::Join(CsvRecords&& piece)
{
    std::vector<CPerson>& persons = m_all.persons;
    const std::size_t before = persons.size();
    try {
        // Room for the whole piece first, grown as push_back grows, so that memory
        // running out here keeps whole pieces only.
        if (persons.capacity() - before < piece.persons.size())
            persons.reserve(std::max(before + piece.persons.size(), 2 * persons.capacity()));
    } catch (const std::bad_alloc&) {
        m_all.outOfMemory = true;
        return false;
    }
    std::move(piece.persons.begin(), piece.persons.end(), std::back_inserter(persons));
    // A piece that ran out of memory before its flags were allocated has none, hence the smaller
    // size.
    const std::size_t columns = std::min(piece.unplaced.size(), m_all.unplaced.size());
    for (std::size_t column = 0; column < columns; ++column)
        if (piece.unplaced[column])
            m_all.unplaced[column] = true;
    if (!TellProgress(before))
        return false;
    if (piece.outOfMemory)
        m_all.outOfMemory = true;
    // Ending here keeps later pieces from being appended after a gap.
    return !piece.outOfMemory;
}

bool PieceJoiner::TellProgress(std::size_t before)
{
    if (!m_progress)
        return true;
    constexpr std::size_t kEvery = CsvImporter::kProgressEvery;
    try {
        // Starts at the first multiple above before, so none is told twice: if kEvery were 1000,
        // going from 3000 to 5200 records tells 4000 and 5000.
        for (std::size_t told = (before / kEvery + 1) * kEvery; told <= m_all.persons.size(); told += kEvery) {
            if (!m_progress(told)) {
                m_cancelled = true;
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        m_all.outOfMemory = true;
        return false;
    }
    return true;
}

} // namespace

CsvPieceImport::CsvPieceImport(const CsvLayout& layout, char separator, std::size_t pieceBytes, unsigned threads)
    : m_layout(layout), m_separator(separator), m_pieceBytes(pieceBytes), m_threads(threads)
{
}

CsvPieceImport::~CsvPieceImport()
{
    m_stopping = true;
}

bool CsvPieceImport::Read(std::istream& in, std::string_view buffered, const CsvImporter::Progress& progress,
                          CsvRecords& records, bool& readError)
{
    PieceJoiner joiner(records, progress);
    std::deque<std::future<CsvRecords>> parsing;
    // Bounds the pieces held at once: with 4 threads, handing out the eighth makes the reader wait
    // for the oldest.
    const std::size_t mostParsing = 2 * std::size_t{m_threads};
    const auto ready = [](const std::future<CsvRecords>& parsed) {
        return parsed.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    bool going = true;
    const auto joinOldest = [&] {
        going = joiner.Join(parsing.front().get());
        parsing.pop_front();
    };
    bool ranOut = false;
    std::optional<CsvPieceSource> source;
    try {
        source.emplace(in, buffered, m_separator, m_pieceBytes);
        std::optional<CsvPiece> piece = source->Next();
        // Reading one piece ahead shows whether there is more than one before any thread is
        // started.
        std::optional<CsvPiece> next = piece ? source->Next() : std::nullopt;
        if (piece && !next) {
            // All in one piece: no thread for that.
            going = joiner.Join(ReadPiece(*piece, m_separator, m_layout, m_stopping));
            piece.reset();
        }
        if (piece)
            m_pool = std::make_unique<WorkerPool>(m_threads);
        while (going && piece) {
            parsing.push_back(Post(std::move(*piece)));
            piece = std::move(next);
            // A moved-from optional still counts as filled; without the reset the next round would
            // post an emptied piece.
            next.reset();
            while (going && !parsing.empty() && (parsing.size() >= mostParsing || ready(parsing.front())))
                joinOldest();
            if (going && !piece)
                piece = source->Next();
        }
    } catch (const std::bad_alloc&) {
        // No room to read or hand out more: what was handed out is still joined.
        ranOut = true;
    }
    // Waits for the pieces still being parsed, also after memory ran out above.
    while (going && !parsing.empty())
        joinOldest();
    m_stopping = true;
    if (going && (ranOut || (source && source->OutOfMemory())))
        records.outOfMemory = true;
    readError = source && source->ReadError();
    // Only cancelling gives false; lack of memory and read errors are told through records and
    // readError.
    return !joiner.Cancelled();
}

std::future<CsvRecords> CsvPieceImport::Post(CsvPiece piece)
{
    // A packaged_task cannot be copied, so the closure shares it by pointer. The task uses this
    // object's layout and stop flag, so the object must outlive it.
    auto task = std::make_shared<std::packaged_task<CsvRecords()>>([this, piece = std::move(piece)] {
        return ReadPiece(piece, m_separator, m_layout, m_stopping);
    });
    std::future<CsvRecords> parsed = task->get_future();
    m_pool->Post([task] { (*task)(); });
    return parsed;
}
