#include "model/vcardsplice.h"

#include <algorithm>

namespace vcardsplice {

namespace {

class Splicer final {
public:
    explicit Splicer(std::string_view original) : m_original(original) {}

    // Copies the original up to end and returns where the copy begins.
    std::size_t CopyTo(std::size_t end)
    {
        if (end <= m_cursor)
            return m_out.size();
        const char first = m_original[m_cursor];
        if (!m_contiguous && (first == ' ' || first == '\t')) {
            EndLine();
            m_out += "\r\n";
        }
        const std::size_t at = m_out.size();
        m_out.append(m_original.substr(m_cursor, end - m_cursor));
        m_cursor = end;
        m_contiguous = true;
        return at;
    }

    void SkipTo(std::size_t end)
    {
        if (end <= m_cursor)
            return;
        m_cursor = end;
        m_contiguous = false;
    }

    // Appends lines of our own and returns where they begin.
    std::size_t Write(std::string_view text)
    {
        EndLine();
        const std::size_t at = m_out.size();
        m_out.append(text);
        m_contiguous = false;
        return at;
    }

    std::string Take() { return std::move(m_out); }

private:
    // The original may end inside a line: it is ended before anything follows.
    void EndLine()
    {
        if (!m_out.empty() && m_out.back() != '\n')
            m_out += m_out.back() == '\r' ? "\n" : "\r\n";
    }

    std::string_view m_original;
    std::string m_out;
    std::size_t m_cursor = 0;
    bool m_contiguous = true; // whether the last bytes out are the original's just before m_cursor
};

} // namespace

Result Splice(std::string_view original, std::vector<Piece> pieces)
{
    // In the original's order; an insertion goes before a piece that begins where it stands.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.begin != b.begin)
            return a.begin < b.begin;
        return a.begin == a.end && b.begin != b.end;
    });
    Result result;
    Splicer splicer(original);
    for (const Piece& piece : pieces) {
        splicer.CopyTo(piece.begin);
        std::size_t at = 0;
        switch (piece.kind) {
        case Piece::Kind::Keep: at = splicer.CopyTo(piece.end); break;
        case Piece::Kind::Drop: splicer.SkipTo(piece.end); break;
        case Piece::Kind::Write:
            splicer.SkipTo(piece.end);
            at = splicer.Write(piece.text);
            break;
        }
        if (piece.mark >= 0 && piece.kind != Piece::Kind::Drop)
            result.marks.emplace_back(piece.mark, at);
    }
    splicer.CopyTo(original.size());
    result.bytes = splicer.Take();
    return result;
}

} // namespace vcardsplice
