#pragma once
// PieceArena: text written in pieces that stay where they are until Clear, so
// that views into earlier pieces survive later writes. Only the piece being
// written may move (to a larger block, when it outgrows the current one); the
// blocks are kept from one Clear to the next, so that once they are large
// enough nothing is allocated any more. Standard C++ only.

#include <cstddef>
#include <memory>
#include <vector>

class PieceArena final {
public:
    // Forgets every piece. The next pieces go into one block as large as all
    // the blocks used so far.
    void Clear();

    // Begins the next piece, forgetting the current one unless it was kept.
    void BeginPiece() { m_used = m_pieceStart = m_kept; }
    // Keeps the current piece: BeginPiece no longer forgets it.
    void KeepPiece() { m_kept = m_used; }

    // Appends to the current piece, which may move.
    void Append(const char* bytes, std::size_t count)
    {
        if (count > m_blockSize - m_used)
            Grow(count);
        std::copy(bytes, bytes + count, m_block + m_used);
        m_used += count;
    }
    void PopBack() { --m_used; }

    // The current piece: valid until the next Append.
    char* Piece() { return m_block + m_pieceStart; }
    std::size_t PieceSize() const { return m_used - m_pieceStart; }

private:
    // Moves the current piece to a new block with room for count more bytes.
    void Grow(std::size_t count);

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Block> m_blocks; // the last one is written to
    char* m_block = nullptr;
    std::size_t m_blockSize = 0;
    std::size_t m_used = 0;       // bytes of the current block written
    std::size_t m_pieceStart = 0; // where the current piece begins in it
    std::size_t m_kept = 0;       // the end of the last piece kept
};
