#pragma once
// CsvImporter: one import of an address-book export into new contacts. It picks
// the separator from the header line, places the columns by their names (or asks
// for a mapping when the names place fewer than two fields), reads every record,
// and sums up what had no field. Standard C++ only: the caller shows the dialogs.

#include "model/csvlayout.h"
#include "model/importsummary.h"
#include "model/person.h"

#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CsvImporter final {
public:
    // Columns past this many are read and dropped, so that a header of one huge
    // line cannot fill the memory with column names.
    static constexpr std::size_t kMaxColumns = 65536;
    // Records looked at for the sample value of each column.
    static constexpr std::size_t kSampleRecords = 100;
    // Sample values are cut to this many bytes (at a character's start).
    static constexpr std::size_t kSampleBytes = 120;

    // Opens the file again from its start, decoded (DecodedImportStream); an
    // import reads it up to three times (separator, samples, records).
    using Opener = std::function<std::unique_ptr<std::istream>()>;

    // One column of a file whose layout is unknown, for the mapping question.
    struct Column {
        std::string name;
        std::string sample; // the first non-empty value of the first records
        int guess = CsvLayout::kSkip;
    };
    // The field (or kSkip) for each column, or nothing to import nothing.
    using AskMapping = std::function<std::optional<std::vector<int>>(const std::vector<Column>& columns)>;
    // Told the number of records read so far, now and then; false cancels.
    using Progress = std::function<bool(std::size_t records)>;

    enum class Outcome { Imported, EmptyFile, Cancelled };
    struct Result {
        Outcome outcome = Outcome::EmptyFile;
        std::vector<CPerson> persons;
        ImportSummary summary;
        bool readError = false; // reading stopped early; persons holds what came before
        bool outOfMemory = false; // memory ran out; persons holds the records read before
    };

    // How the records are read. With one thread they are read in order on the
    // calling thread. With more, the file after its header is read in pieces of
    // about pieceBytes, cut where records end, and each piece is parsed on its own
    // by one of up to that many threads while the calling thread reads the next
    // pieces and joins the contacts in file order (a file of one piece is parsed
    // on the calling thread). Either way the contacts, the summary, the progress
    // told and the outcome are the same; only memory running out can come sooner,
    // as more of the file is in memory at once.
    static constexpr std::size_t kPieceBytes = 1 << 20;
    static constexpr unsigned kMaxThreads = 8;
    struct Sharing {
        std::size_t pieceBytes = kPieceBytes;
        unsigned threads = 1;
    };
    // Pieces on as many threads as the machine has cores, at most kMaxThreads.
    static Sharing MachineSharing();

    // Imports with MachineSharing(), or the sharing given. open, ask and progress
    // are called on the calling thread only, whatever the sharing.
    static Result Run(const Opener& open, const AskMapping& ask, const Progress& progress = {});
    static Result Run(const Opener& open, const AskMapping& ask, const Progress& progress, Sharing sharing);

    // The separator a header line asks for: ',' unless it has semicolons or tabs
    // and no comma (then the more frequent of the two).
    static char SeparatorOf(std::string_view headerLine);
    // How often Progress is called: every this many records (often enough that a
    // file of long records still answers Cancel quickly; the callee keeps it cheap).
    static constexpr std::size_t kProgressEvery = 64;
};
