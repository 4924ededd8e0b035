#pragma once
// CsvRecordEnds: where the records of an export end, found with the parser's own
// rules without parsing: a field that starts with a double quote runs to the quote
// that is not doubled, and a line feed outside such a field ends the record (a CR
// before it belongs to the line break). Lets a file be cut into pieces that each
// parse on their own exactly as they would within the whole file.

#include <cstddef>
#include <string_view>

class CsvRecordEnds final {
public:
    explicit CsvRecordEnds(char separator) : m_separator(separator) {}

    // Looks at text past the bytes looked at before (text starts where a record
    // starts and holds the earlier bytes too, unchanged): up to offset limit,
    // keeping the last record end there; when there is none by then, on to the
    // first record end after it. A quote at text's very end waits for the byte
    // after it (doubled or closing).
    void Scan(std::string_view text, std::size_t limit);
    // The offset just past the record end Scan settled on; 0 when there is none.
    std::size_t LastEnd() const { return m_lastEnd; }
    // The text's first LastEnd() bytes were taken away: offsets count from there.
    void DropThroughLastEnd();

private:
    char m_separator;
    std::size_t m_scanned = 0;
    std::size_t m_lastEnd = 0;
    bool m_quoted = false;
};
