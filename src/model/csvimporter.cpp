#include "model/csvimporter.h"

#include "model/csvparser.h"
#include "model/csvpiecesource.h"
#include "model/workerpool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <iterator>
#include <new>
#include <streambuf>
#include <thread>

namespace {

// The header line as far as one window of it goes.
std::string FirstLine(std::istream& in)
{
    std::string line(CsvInput::kDefaultWindow, '\0');
    in.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t end = line.find('\n');
    if (end != std::string::npos)
        line.resize(end);
    return line;
}

// text cut to at most limit bytes, not inside a UTF-8 sequence.
std::string Shortened(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

std::vector<CsvImporter::Column> SampleColumns(CsvParser& parser, const std::vector<std::string>& names)
{
    std::vector<CsvImporter::Column> columns(names.size());
    std::vector<bool> guessed(CPerson::kFieldCount + 1, false);
    for (std::size_t i = 0; i < names.size(); ++i) {
        columns[i].name = names[i];
        // One column per field: a second column that suggests the same field is skipped.
        const int guess = CsvLayout::GuessField(names[i]);
        if (guess != CsvLayout::kSkip && !guessed[static_cast<std::size_t>(guess)]) {
            columns[i].guess = guess;
            guessed[static_cast<std::size_t>(guess)] = true;
        }
    }
    std::vector<std::string> cells;
    std::size_t missing = names.size();
    for (std::size_t record = 0; record < CsvImporter::kSampleRecords && missing > 0; ++record) {
        if (!parser.ReadCells(cells, names.size()))
            break;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (columns[i].sample.empty() && !cells[i].empty()) {
                columns[i].sample = Shortened(cells[i], CsvImporter::kSampleBytes);
                --missing;
            }
        }
    }
    return columns;
}

std::string ColumnName(const std::vector<std::string>& names, std::size_t column)
{
    std::string_view name = names[column];
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    return name.empty() ? "column " + std::to_string(column + 1) : std::string(name);
}

} // namespace

char CsvImporter::SeparatorOf(std::string_view headerLine)
{
    // Only what stands between cells counts: a quoted name may hold any of them
    // ("Street, number" in a file of semicolons).
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const char c : headerLine) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        commas += c == ',';
        semicolons += c == ';';
        tabs += c == '\t';
    }
    if (commas > 0 || (semicolons == 0 && tabs == 0))
        return ',';
    return semicolons >= tabs ? ';' : '\t';
}

namespace {

// The records read and what is left to sum up.
struct Records {
    std::vector<CPerson> persons;
    std::vector<bool> unplaced; // per column: a value of it found no field
    bool outOfMemory = false;
};

// Reads the parser's records into records, placed by layout. keepGoing(count) is
// asked after each record; false stops the reading and makes this false. Memory
// running out keeps the records read before.
template <typename KeepGoing>
bool ReadRecords(CsvParser& parser, const CsvLayout& layout, Records& records, KeepGoing keepGoing)
{
    std::vector<std::string> cells;
    std::vector<std::string_view> views;
    try {
        while (parser.ReadCellViews(views, cells, layout.ColumnCount())) {
            // Built before it is added, so that memory running out while it is
            // built leaves no blank or half-built contact behind.
            CPerson person;
            layout.Apply(views, person, records.unplaced);
            records.persons.push_back(std::move(person));
            if (!keepGoing(records.persons.size()))
                return false;
        }
    } catch (const std::bad_alloc&) {
        // A record too large for the memory left: the records before it are kept.
        records.outOfMemory = true;
    }
    return true;
}

// Every record in order on the calling thread. False when cancelled.
bool ReadInOrder(CsvParser& parser, const CsvLayout& layout, const CsvImporter::Progress& progress, Records& records)
{
    return ReadRecords(parser, layout, records, [&progress](std::size_t count) {
        return !progress || count % CsvImporter::kProgressEvery != 0 || progress(count);
    });
}

// A stream over bytes it does not copy.
class ViewBuffer final : public std::streambuf {
public:
    explicit ViewBuffer(std::string_view bytes)
    {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

// One piece parsed on its own, as the records are read in order.
Records ReadPiece(const CsvPiece& piece, char separator, const CsvLayout& layout, const std::atomic<bool>& stopping)
{
    Records records;
    try {
        records.unplaced.assign(layout.ColumnCount(), false);
        ViewBuffer buffer(piece.Text());
        std::istream in(&buffer);
        CsvParser parser(in);
        parser.SetSeparator(separator);
        ReadRecords(parser, layout, records, [&stopping](std::size_t count) {
            return count % CsvImporter::kProgressEvery != 0 || !stopping.load(std::memory_order_relaxed);
        });
    } catch (const std::bad_alloc&) {
        records.outOfMemory = true;
    }
    return records;
}

// Joins the pieces' records in file order, and tells progress as the reading in
// order does, at every kProgressEvery records.
class PieceJoiner final {
public:
    PieceJoiner(Records& all, const CsvImporter::Progress& progress) : m_all(all), m_progress(progress) {}

    // False once the import ends with this piece: cancelled, or out of memory.
    bool Join(Records&& piece);
    bool Cancelled() const { return m_cancelled; }

private:
    bool TellProgress(std::size_t before);

    Records& m_all;
    const CsvImporter::Progress& m_progress;
    bool m_cancelled = false;
};

bool PieceJoiner::Join(Records&& piece)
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
    const std::size_t columns = std::min(piece.unplaced.size(), m_all.unplaced.size());
    for (std::size_t column = 0; column < columns; ++column)
        if (piece.unplaced[column])
            m_all.unplaced[column] = true;
    if (!TellProgress(before))
        return false;
    if (piece.outOfMemory)
        m_all.outOfMemory = true;
    return !piece.outOfMemory;
}

bool PieceJoiner::TellProgress(std::size_t before)
{
    if (!m_progress)
        return true;
    constexpr std::size_t kEvery = CsvImporter::kProgressEvery;
    try {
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

// The records read in pieces (CsvPieceSource) and parsed on a WorkerPool while the
// calling thread reads the next pieces and joins the parsed ones in file order.
class PieceImport final {
public:
    PieceImport(const CsvLayout& layout, char separator, CsvImporter::Sharing sharing)
        : m_layout(layout), m_separator(separator), m_sharing(sharing)
    {
    }
    // Pieces still being parsed stop at their next check and are dropped.
    ~PieceImport() { m_stopping = true; }

    // Reads in from where the header's parser left it (buffered: the bytes it took
    // and did not parse). False when cancelled.
    bool Read(std::istream& in, std::string_view buffered, const CsvImporter::Progress& progress, Records& records,
              bool& readError);

private:
    std::future<Records> Post(CsvPiece piece);

    const CsvLayout& m_layout;
    char m_separator;
    CsvImporter::Sharing m_sharing;
    std::atomic<bool> m_stopping{false};
    std::unique_ptr<WorkerPool> m_pool; // started at the second piece
};

bool PieceImport::Read(std::istream& in, std::string_view buffered, const CsvImporter::Progress& progress,
                       Records& records, bool& readError)
{
    PieceJoiner joiner(records, progress);
    std::deque<std::future<Records>> parsing;
    const std::size_t mostParsing = 2 * std::size_t{m_sharing.threads};
    const auto ready = [](const std::future<Records>& parsed) {
        return parsed.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    bool going = true;
    bool ranOut = false;
    std::optional<CsvPieceSource> source;
    try {
        source.emplace(in, buffered, m_separator, m_sharing.pieceBytes);
        std::optional<CsvPiece> piece = source->Next();
        std::optional<CsvPiece> next = piece ? source->Next() : std::nullopt;
        if (piece && !next) {
            // All in one piece: no thread for that.
            going = joiner.Join(ReadPiece(*piece, m_separator, m_layout, m_stopping));
            piece.reset();
        }
        if (piece)
            m_pool = std::make_unique<WorkerPool>(m_sharing.threads);
        while (going && piece) {
            parsing.push_back(Post(std::move(*piece)));
            piece = std::move(next);
            next.reset();
            while (going && !parsing.empty() && (parsing.size() >= mostParsing || ready(parsing.front()))) {
                going = joiner.Join(parsing.front().get());
                parsing.pop_front();
            }
            if (going && !piece)
                piece = source->Next();
        }
    } catch (const std::bad_alloc&) {
        // No room to read or hand out more: what was handed out is still joined.
        ranOut = true;
    }
    while (going && !parsing.empty()) {
        going = joiner.Join(parsing.front().get());
        parsing.pop_front();
    }
    m_stopping = true;
    if (going && (ranOut || (source && source->OutOfMemory())))
        records.outOfMemory = true;
    readError = source && source->ReadError();
    return !joiner.Cancelled();
}

std::future<Records> PieceImport::Post(CsvPiece piece)
{
    auto task = std::make_shared<std::packaged_task<Records()>>([this, piece = std::move(piece)] {
        return ReadPiece(piece, m_separator, m_layout, m_stopping);
    });
    std::future<Records> parsed = task->get_future();
    m_pool->Post([task] { (*task)(); });
    return parsed;
}

} // namespace

CsvImporter::Sharing CsvImporter::MachineSharing()
{
    return {kPieceBytes, std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads)};
}

CsvImporter::Result CsvImporter::Run(const Opener& open, const AskMapping& ask, const Progress& progress)
{
    return Run(open, ask, progress, MachineSharing());
}

CsvImporter::Result CsvImporter::Run(const Opener& open, const AskMapping& ask, const Progress& progress, Sharing sharing)
{
    Result result;
    char separator = ',';
    {
        const auto in = open();
        if (!in)
            return result;
        separator = SeparatorOf(FirstLine(*in));
    }

    std::unique_ptr<std::istream> in = open();
    auto parser = std::make_unique<CsvParser>(*in);
    parser->SetSeparator(separator);
    std::vector<std::string> names;
    if (!parser->ReadHeaderCells(names, kMaxColumns)) {
        result.readError = parser->ReadError();
        return result;
    }

    CsvLayout layout = CsvLayout::FromHeader(names);
    if (layout.PlacedFieldCount() < 2) {
        const std::vector<Column> columns = SampleColumns(*parser, names);
        const std::optional<std::vector<int>> mapping = ask ? ask(columns) : std::nullopt;
        if (!mapping) {
            result.outcome = Outcome::Cancelled;
            return result;
        }
        std::vector<int> fields = *mapping;
        fields.resize(names.size(), CsvLayout::kSkip);
        layout = CsvLayout::FromMapping(fields);
        // Read again from the first record.
        parser.reset();
        in = open();
        parser = std::make_unique<CsvParser>(*in);
        parser->SetSeparator(separator);
        if (!parser->ReadHeaderCells(names, kMaxColumns)) {
            result.readError = parser->ReadError();
            return result;
        }
    }

    // The collection grows from the records actually read: reserving for the line
    // feeds ahead would reserve a contact for every blank line of the file.
    Records records;
    records.unplaced.assign(layout.ColumnCount(), false);
    bool readError = false;
    bool complete = true;
    if (sharing.threads <= 1) {
        complete = ReadInOrder(*parser, layout, progress, records);
        readError = parser->ReadError();
    } else {
        complete = PieceImport(layout, separator, sharing).Read(*in, parser->Unparsed(), progress, records, readError);
    }
    if (!complete) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    result.persons = std::move(records.persons);
    result.outOfMemory = records.outOfMemory;
    // A read error is told when it is what ended the import, not when memory ran
    // out before it (whether the read ahead met it then is chance).
    result.readError = readError && !records.outOfMemory;
    std::vector<bool>& unplaced = records.unplaced;
    result.outcome = Outcome::Imported;
    result.summary.imported = result.persons.size();
    for (std::size_t column = 0; column < unplaced.size(); ++column)
        if (unplaced[column])
            result.summary.notImported.push_back(ColumnName(names, column));
    return result;
}
