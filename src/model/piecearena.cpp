#include "model/piecearena.h"

#include <algorithm>

namespace {

// Small, so that a card soon outgrows it (and the moves are exercised); Clear
// then keeps one block as large as the card needed.
constexpr std::size_t kFirstBlock = 256;

} // namespace

void PieceArena::Clear()
{
    if (m_blocks.size() > 1) {
        std::size_t total = 0;
        for (const Block& block : m_blocks)
            total += block.size;
        m_blocks.clear();
        m_blocks.push_back({std::make_unique_for_overwrite<char[]>(total), total});
        m_block = m_blocks.back().bytes.get();
        m_blockSize = total;
    }
    m_used = m_pieceStart = m_kept = 0;
}

void PieceArena::Grow(std::size_t count)
{
    const std::size_t piece = PieceSize();
    const std::size_t size = std::max({kFirstBlock, 2 * m_blockSize, 2 * (piece + count)});
    auto bytes = std::make_unique_for_overwrite<char[]>(size);
    std::copy(Piece(), Piece() + piece, bytes.get());
    // Earlier pieces stay in the old block, which lives until Clear.
    m_blocks.push_back({std::move(bytes), size});
    m_block = m_blocks.back().bytes.get();
    m_blockSize = size;
    m_used = piece;
    m_pieceStart = 0;
    m_kept = 0;
}
