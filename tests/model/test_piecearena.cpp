// The arena of a card's text: kept pieces never move, whatever is written after
// them, and a cleared arena takes a card of the same size without moving.
#include "model/piecearena.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::string_view Write(PieceArena& arena, const std::string& text, std::size_t chunk)
{
    arena.BeginPiece();
    for (std::size_t at = 0; at < text.size(); at += chunk)
        arena.Append(text.data() + at, std::min(chunk, text.size() - at));
    return {arena.Piece(), arena.PieceSize()};
}

} // namespace

TEST(PieceArena, KeptPiecesStayWhileLaterOnesGrowThroughNewBlocks)
{
    PieceArena arena;
    std::vector<std::string> texts;
    std::vector<std::string_view> kept;
    for (int i = 0; i < 40; ++i) {
        // Pieces of growing size, written a few bytes at a time, some of them
        // forgotten; every one outgrows the block it began in sooner or later.
        texts.push_back(std::string(static_cast<std::size_t>(10 + i * i * 7), static_cast<char>('a' + i % 26)));
        const std::string_view piece = Write(arena, texts.back(), 5 + static_cast<std::size_t>(i));
        ASSERT_EQ(piece, texts.back());
        if (i % 3 == 2)
            continue; // not kept: the next piece writes over it
        arena.KeepPiece();
        kept.push_back(piece);
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i % 3 != 2) {
            EXPECT_EQ(kept[k++], texts[i]) << i;
        }
    }
}

TEST(PieceArena, PieceNotKeptIsForgottenAndPopBackShortensIt)
{
    PieceArena arena;
    Write(arena, "first", 5);
    arena.KeepPiece();
    const char* after = arena.Piece() + arena.PieceSize();
    Write(arena, "dropped\r", 8);
    arena.PopBack();
    EXPECT_EQ(std::string_view(arena.Piece(), arena.PieceSize()), "dropped");
    arena.BeginPiece();
    EXPECT_EQ(arena.PieceSize(), 0u);
    EXPECT_EQ(arena.Piece(), after);
}

TEST(PieceArena, AfterClearACardOfTheSameSizeFitsInOneBlock)
{
    PieceArena arena;
    const std::string line(300, 'x');
    for (int i = 0; i < 30; ++i) {
        Write(arena, line, 37);
        arena.KeepPiece();
    }
    arena.Clear();
    arena.BeginPiece();
    const char* start = arena.Piece();
    for (int i = 0; i < 30; ++i) {
        const std::string_view piece = Write(arena, line, 37);
        arena.KeepPiece();
        EXPECT_EQ(piece.data(), start + static_cast<std::size_t>(i) * line.size()) << "piece " << i << " moved";
    }
}
