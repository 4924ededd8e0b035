#pragma once
// CsvPieceSource: the records of an export after its header, read from the stream
// in pieces of about a given size, each cut where a record ends (CsvRecordEnds), so
// that each piece parses on its own into exactly the records it holds within the
// whole file. Memory stays at a piece and the record that runs past it.

#include "model/csvrecordends.h"

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string_view>

// The bytes of one piece: whole records (the last piece may end inside one, as
// the file does).
class CsvPiece final {
public:
    CsvPiece(std::unique_ptr<char[]> bytes, std::size_t size) : m_bytes(std::move(bytes)), m_size(size) {}
    std::string_view Text() const { return {m_bytes.get(), m_size}; }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size;
};

class CsvPieceSource final {
public:
    // in is read on from where the header's parser left it; buffered are the bytes
    // that parser took from it and did not parse. A piece ends at the last record
    // end within pieceBytes, or at the first after them when a record is longer.
    // Throws std::bad_alloc when there is no room even for a copy of buffered.
    CsvPieceSource(std::istream& in, std::string_view buffered, char separator, std::size_t pieceBytes);

    // The next piece, or nothing at the end. The last piece holds the rest of the
    // file; after a read error it ends with the last record that was read whole,
    // as the parser drops the record a read error cuts short. When memory runs out
    // for more bytes, the whole records read before are still given, then nothing
    // more (OutOfMemory()).
    std::optional<CsvPiece> Next();

    // Why the pieces ended before the file did: a read error, or memory running out.
    bool ReadError() const { return m_readError; }
    bool OutOfMemory() const { return m_outOfMemory; }

private:
    void ReadMore();
    CsvPiece CutAt(std::size_t end);
    CsvPiece TakeRest();
    std::string_view Pending() const { return {m_pending.get(), m_size}; }

    std::istream& m_in;
    std::size_t m_pieceBytes;
    CsvRecordEnds m_ends;
    // The bytes read and not given yet; they start where a record starts.
    std::unique_ptr<char[]> m_pending;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    bool m_ended = false;
    bool m_readError = false;
    bool m_outOfMemory = false;
};
