#include "model/csvimporter.h"

#include "model/csvparser.h"
#include "model/csvpieceimport.h"
#include "model/csvrecords.h"

#include <algorithm>
#include <new>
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

// Every record in order on the calling thread. False when cancelled.
bool ReadInOrder(CsvParser& parser, const CsvLayout& layout, const CsvImporter::Progress& progress, CsvRecords& records)
{
    return ReadCsvRecords(parser, layout, records, [&progress](std::size_t count) {
        return !progress || count % CsvImporter::kProgressEvery != 0 || progress(count);
    });
}

// The records after the header: in order, or in pieces on threads. False when
// cancelled.
bool ReadBody(CsvParser& parser, std::istream& in, const CsvLayout& layout, char separator,
              const CsvImporter::Progress& progress, CsvImporter::Sharing sharing, CsvRecords& records, bool& readError)
{
    records.unplaced.assign(layout.ColumnCount(), false);
    if (sharing.threads <= 1) {
        const bool complete = ReadInOrder(parser, layout, progress, records);
        readError = parser.ReadError();
        return complete;
    }
    CsvPieceImport import(layout, separator, sharing.pieceBytes, sharing.threads);
    return import.Read(in, parser.Unparsed(), progress, records, readError);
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
    CsvRecords records;
    bool readError = false;
    if (!ReadBody(*parser, *in, layout, separator, progress, sharing, records, readError)) {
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
