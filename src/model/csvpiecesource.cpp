#include "model/csvpiecesource.h"

#include "model/streamread.h"

#include <algorithm>
#include <cstring>
#include <new>

CsvPieceSource::CsvPieceSource(std::istream& in, std::string_view buffered, char separator, std::size_t pieceBytes)
    : m_in(in), m_pieceBytes(std::max<std::size_t>(pieceBytes, 1)), m_ends(separator), m_capacity(buffered.size())
{
    // Only the buffered bytes at first: when there is no room for a piece, the
    // records among them are still given.
    m_pending = std::make_unique_for_overwrite<char[]>(m_capacity);
    if (!buffered.empty())
        std::memcpy(m_pending.get(), buffered.data(), buffered.size());
    m_size = buffered.size();
}

std::optional<CsvPiece> CsvPieceSource::Next()
{
    if (!m_pending)
        return std::nullopt; // the rest was given
    try {
        for (;;) {
            m_ends.Scan(Pending(), m_pieceBytes);
            if (m_ends.LastEnd() > 0 && m_size >= m_pieceBytes)
                return CutAt(m_ends.LastEnd());
            if (m_ended)
                break;
            ReadMore();
        }
    } catch (const std::bad_alloc&) {
        // What was read whole is still imported; the rest of the file is not.
        m_outOfMemory = true;
        m_ended = true;
    }
    if (m_readError || m_outOfMemory)
        m_size = m_ends.LastEnd(); // the parser keeps no record a read error cut short
    if (m_size == 0)
        return std::nullopt;
    return TakeRest();
}

void CsvPieceSource::ReadMore()
{
    // Up to a piece's size, and a piece more while a record runs on past it.
    const std::size_t wanted = m_size < m_pieceBytes ? m_pieceBytes - m_size : m_pieceBytes;
    if (m_capacity - m_size < wanted) {
        const std::size_t capacity = std::max(2 * m_capacity, m_size + wanted);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(grown.get(), m_pending.get(), m_size);
        m_pending = std::move(grown);
        m_capacity = capacity;
    }
    const std::size_t got = ReadDelivered(m_in, m_pending.get() + m_size, wanted);
    m_size += got;
    if (got < wanted) {
        m_ended = true;
        m_readError = m_in.bad();
    }
}

// The pending bytes up to end become a piece; the rest, which starts a record,
// stays pending in a buffer of its own.
CsvPiece CsvPieceSource::CutAt(std::size_t end)
{
    const std::size_t rest = m_size - end;
    const std::size_t capacity = std::max(rest, m_pieceBytes);
    auto kept = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(kept.get(), m_pending.get() + end, rest);
    CsvPiece piece(std::move(m_pending), end);
    m_pending = std::move(kept);
    m_size = rest;
    m_capacity = capacity;
    m_ends.DropThroughLastEnd();
    return piece;
}

CsvPiece CsvPieceSource::TakeRest()
{
    CsvPiece rest(std::move(m_pending), m_size);
    m_size = m_capacity = 0;
    return rest;
}
