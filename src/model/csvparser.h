#pragma once
// Reads an address-book export in comma-separated form, one contact per record.
// Standard C++ only; the document shows the dialogs and owns the result.

#include "model/person.h"

#include <array>
#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Bytes of an istream through a fixed window, with a few bytes of look-ahead.
// Memory stays at the window size however long the stream is.
class CsvInput final {
public:
    static constexpr std::size_t kDefaultWindow = 64 * 1024;
    static constexpr std::size_t kMinWindow = 4; // the longest look-ahead is 3 bytes

    CsvInput(std::istream& in, std::size_t window);

    // Makes at least count bytes visible from Data(); false when the stream ends
    // (or fails) first, in which case Available() tells what is left.
    bool Ensure(std::size_t count);
    const char* Data() const { return m_buffer.get() + m_pos; }
    std::size_t Available() const { return m_end - m_pos; }
    void Skip(std::size_t count) { m_pos += count; }
    // The most bytes Data() can show at once.
    std::size_t Window() const { return m_window; }

    // True once a read of the stream failed (badbit), not merely ended.
    bool ReadError() const { return m_readError; }

private:
    std::istream& m_in;
    std::size_t m_window;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_ended = false;
    bool m_readError = false;
};

class CsvParser final {
public:
    // in is read as bytes (open it in binary mode); CR LF and LF are line breaks,
    // a lone CR is an ordinary character. window is the read buffer's size (tests
    // use small ones to reach every refill boundary).
    explicit CsvParser(std::istream& in, std::size_t window = CsvInput::kDefaultWindow);

    // Reads the header record (after a UTF-8 byte-order mark, which is dropped)
    // and builds the column map. False for an empty file, and after a read error.
    bool ReadHeader();

    // Reads the next record into person (cleared first). False at the end of the
    // file, and after a read error (a record it cut short is dropped).
    bool ReadRecord(CPerson& person);

    // The same two reads as raw cells, for importers that place columns themselves.
    // Columns past maxColumns are read and dropped. cells is resized to the record's column count (at
    // most maxColumns); its strings are reused from record to record.
    bool ReadHeaderCells(std::vector<std::string>& cells, std::size_t maxColumns);
    bool ReadCells(std::vector<std::string>& cells, std::size_t maxColumns);
    // The same as ReadCells with the cells as views, valid until the next read:
    // into the read window where the record stands there as its bytes (most
    // records), else into cells, read as ReadCells reads them.
    bool ReadCellViews(std::vector<std::string_view>& views, std::vector<std::string>& cells, std::size_t maxColumns);

    // The byte between fields: a comma unless set before the header is read
    // (spreadsheets of many locales write semicolons or tabs).
    void SetSeparator(char separator) { m_separator = separator; }

    // Reads every remaining record and appends it to persons; returns how many.
    // An allocation failure (std::bad_alloc) leaves the complete records read
    // before it appended and is passed on.
    std::size_t AppendRecords(std::vector<CPerson>& persons);

    // True when reading stopped because the stream failed, not because it ended.
    bool ReadError() const { return m_input.ReadError(); }

    // The bytes taken from the stream and not parsed yet: a reader that goes on
    // with the stream itself starts with these.
    std::string_view Unparsed() const { return {m_input.Data(), m_input.Available()}; }

    // Column number (from 1) of each field id (index id - 1), 0 when the header lacks it.
    const std::array<int, CPerson::kFieldCount>& ColumnMap() const { return m_columns; }

    // The field id a header cell names (exact match), 0 for any other text.
    static int FieldForHeaderName(std::string_view name);
    // The header name of field id (1..29) in the export layout, such as "Car Phone".
    static std::string_view HeaderNameOf(int id);

private:
    enum class FieldEnd { Comma, LineBreak, EndOfInput };

    template <typename TargetForColumn>
    bool ReadFields(TargetForColumn targetFor);
    FieldEnd ReadField(std::string* target);
    bool ReadQuotedPart(std::string* target);
    FieldEnd ReadPlainPart(std::string* target);
    bool AtLineBreak(std::size_t& length);
    enum class Split { Done, NotHere, NeedMore };
    // place(index, text) takes each field of the record, index from 0.
    template <typename Place>
    Split SplitInPlace(const char* begin, const char* limit, Place place, std::size_t& consumed) const;
    // Splits the record at the read position in place, once start() has reset
    // what place fills; false when it must be read the copying way.
    template <typename Start, typename Place>
    bool SplitRecordInWindow(Start start, Place place);
    bool ReadRecordInWindow(CPerson& person);
    void SkipEmptyLines();
    void SkipByteOrderMark();
    bool ReadCellsOfRecord(std::vector<std::string>& cells, std::size_t maxColumns);

    CsvInput m_input;
    char m_separator = ',';
    std::array<int, CPerson::kFieldCount> m_columns{};
    // Field id for each column number (index column - 1); 0 for an ignored column.
    std::vector<int> m_fieldOfColumn;
    // The fields of the record being read, by field id - 1.
    std::array<std::string, CPerson::kFieldCount> m_record;
};
