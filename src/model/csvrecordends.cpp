#include "model/csvrecordends.h"

#include <algorithm>
#include <cstring>

void CsvRecordEnds::Scan(std::string_view text, std::size_t limit)
{
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t at = m_scanned;
    // From quote to quote: the quotes decide what is inside a field, and only the
    // stretches outside quoted fields can hold a record end.
    while (at < size) {
        const bool firstWanted = at >= limit;
        if (firstWanted && m_lastEnd > 0)
            break;
        const std::size_t stretchEnd = firstWanted ? size : std::min(size, limit);
        const void* found = std::memchr(data + at, '"', stretchEnd - at);
        const std::size_t quote = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : stretchEnd;
        if (m_quoted) {
            if (quote == stretchEnd) {
                at = stretchEnd;
            } else if (quote + 1 == size) {
                at = quote; // looked at again with the byte after it
                break;
            } else if (data[quote + 1] == '"') {
                at = quote + 2; // a doubled quote stays inside
            } else {
                m_quoted = false;
                at = quote + 1;
            }
            continue;
        }
        const std::string_view stretch(data + at, quote - at);
        if (firstWanted) {
            if (const std::size_t lineFeed = stretch.find('\n'); lineFeed != std::string_view::npos) {
                m_lastEnd = at = at + lineFeed + 1;
                break;
            }
        } else if (const std::size_t lineFeed = stretch.rfind('\n'); lineFeed != std::string_view::npos) {
            m_lastEnd = at + lineFeed + 1;
        }
        if (quote == stretchEnd) {
            at = stretchEnd;
            continue;
        }
        // A quote opens a quoted field only where a field starts; elsewhere (inside
        // a plain field, after a closing quote) it is an ordinary byte.
        m_quoted = quote == 0 || data[quote - 1] == m_separator || data[quote - 1] == '\n';
        at = quote + 1;
    }
    m_scanned = at;
}

void CsvRecordEnds::DropThroughLastEnd()
{
    m_scanned -= m_lastEnd;
    m_lastEnd = 0;
}
