#pragma once
// A card file rewritten in pieces: byte ranges of it kept, dropped or replaced by
// new lines, new lines inserted, and every other byte copied as it stands.
// Standard C++ only.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcardsplice {

struct Piece {
    enum class Kind { Keep, Drop, Write };
    Kind kind = Kind::Keep;
    // The bytes of the original the piece stands for; a Write with begin == end
    // inserts. Pieces never overlap.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text; // Write: whole content lines, folded, each ended with CR LF
    int mark = -1;    // when set, reported with where the piece begins in the result
};

struct Result {
    std::string bytes;
    std::vector<std::pair<int, std::size_t>> marks; // (mark, offset) in the order of the result
};

// The original with the pieces applied. Written lines always begin a line of
// their own, and a copied line that begins with white space where something
// was dropped or written before it is kept apart by a blank line: it would
// otherwise continue the line before it.
Result Splice(std::string_view original, std::vector<Piece> pieces);

} // namespace vcardsplice
