#pragma once
// CsvPieceImport: the records of an export after its header, read in pieces cut
// where records end (CsvPieceSource), each parsed on its own by a WorkerPool
// thread while the calling thread reads the next ones, and joined in file order.
// The contacts, the columns not imported, the progress told and a read error come
// out as the records read in order give them. Standard C++ only.

#include "model/csvimporter.h"
#include "model/csvrecords.h"
#include "model/workerpool.h"

#include <atomic>
#include <cstddef>
#include <future>
#include <istream>
#include <memory>
#include <string_view>

class CsvPiece;

class CsvPieceImport final {
public:
    CsvPieceImport(const CsvLayout& layout, char separator, std::size_t pieceBytes, unsigned threads);
    // Pieces still being parsed stop at their next check and are dropped.
    ~CsvPieceImport();
    CsvPieceImport(const CsvPieceImport&) = delete;
    CsvPieceImport& operator=(const CsvPieceImport&) = delete;

    // Reads in from where the header's parser left it (buffered: the bytes it took
    // and did not parse) into records, whose unplaced has the layout's columns.
    // progress is told on this thread, every CsvImporter::kProgressEvery records.
    // False when it cancelled the import.
    bool Read(std::istream& in, std::string_view buffered, const CsvImporter::Progress& progress, CsvRecords& records,
              bool& readError);

private:
    std::future<CsvRecords> Post(CsvPiece piece);

    const CsvLayout& m_layout;
    char m_separator;
    std::size_t m_pieceBytes;
    unsigned m_threads;
    std::atomic<bool> m_stopping{false};
    std::unique_ptr<WorkerPool> m_pool; // started at the second piece
};
