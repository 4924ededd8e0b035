#pragma once
// VCardReader: the cards of a vCard file (versions 2.1, 3.0 and 4.0, any number
// of cards) read one by one into contacts. Lines are unfolded, values decoded
// (quoted-printable, base64, character sets, escapes) and placed in the fields;
// what has no field of its own is appended to the notes as "Label: value" lines.
// Pictures, keys, sounds and X- extensions are skipped (their values are never
// held in memory) and counted. Standard C++ only.

#include "model/csvparser.h"
#include "model/person.h"
#include "model/piecearena.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class VCardReader final {
public:
    // Converts bytes in a character set the reader does not know itself to UTF-8;
    // false when it does not know it either (the bytes are then kept, and read as
    // Windows-1252 when they are not UTF-8).
    using CharsetConverter = std::function<bool(std::string_view charset, std::string_view bytes, std::string& utf8)>;

    // A logical line longer than this keeps only its first bytes, so that one
    // endless line cannot fill the memory.
    static constexpr std::size_t kMaxLineBytes = 16 * 1024 * 1024;

    // in is read as bytes (open it in binary mode, after any UTF-16 decoding).
    explicit VCardReader(std::istream& in, CharsetConverter convert = {},
                         std::size_t window = CsvInput::kDefaultWindow);

    // Reads the next card into person (cleared first). A card that the file ends
    // in, or that the next BEGIN interrupts, is read as far as it goes. False when
    // no card is left, and after a read error.
    bool ReadCard(CPerson& person);

    // Reads every remaining card and appends it to persons; returns how many.
    // goOn, when given, is asked with BytesRead() after every kProgressEvery cards;
    // false stops the reading there (the cards read so far stay appended).
    static constexpr std::size_t kProgressEvery = 1000;
    std::size_t AppendCards(std::vector<CPerson>& persons, const std::function<bool(std::size_t)>& goOn = {});
    // Whether goOn stopped the last AppendCards.
    bool Stopped() const { return m_stopped; }

    bool ReadError() const { return m_input.ReadError(); }
    // Bytes consumed so far, for a progress display.
    std::size_t BytesRead() const { return m_bytesRead; }

    // The properties skipped so far (upper-case names) and how often, in the order
    // they first came.
    const std::vector<std::pair<std::string, std::size_t>>& Skipped() const { return m_skipped; }

    // Whether the first bytes of a file (a few hundred are plenty) begin a vCard:
    // BEGIN:VCARD after an optional byte-order mark and blank lines.
    static bool LooksLikeVCard(std::string_view head);

    // One parameter of a content line.
    struct Param {
        std::string_view name;  // upper case, "" when bare
        std::string_view value; // as written, without its quotes
    };
    // One content line, split but not yet decoded. The views are into the text
    // of the card the reader last read (valid until the next ReadCard).
    struct Property {
        std::string_view group; // "item1" of item1.EMAIL, as written
        std::string_view name;  // upper case
        std::vector<Param> params;
        std::string_view value; // raw, unfolded
    };
    // Properties with their own copy of the text they view, for a caller that
    // keeps them past the next read.
    class KeptProperties final {
    public:
        KeptProperties() = default;
        explicit KeptProperties(std::span<const Property> properties);
        KeptProperties(KeptProperties&&) noexcept = default;
        KeptProperties& operator=(KeptProperties&&) noexcept = default;
        KeptProperties(const KeptProperties&) = delete;
        KeptProperties& operator=(const KeptProperties&) = delete;

        const Property& operator[](std::size_t index) const { return m_properties[index]; }
        std::size_t size() const { return m_properties.size(); }

    private:
        std::unique_ptr<char[]> m_text;
        std::vector<Property> m_properties;
    };

    // Bytes [begin, end) of the input (a byte-order mark counts).
    struct Extent {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    // Where the lines of a card lie in the input, for a caller that rewrites the
    // card in place, and which fields each property filled.
    struct CardLayout {
        Extent card;     // from its BEGIN line to the end of its END line, or as far as it goes
        Extent beginLine;
        bool hasEnd = false;
        Extent endLine;  // when it has one
        // The properties that may fill fields (not VERSION, not the skipped ones),
        // in card order: their lines with folds and line breaks, their names, and
        // the fields each filled (bit id - 1; a NOTE fills the notes' bit).
        struct Line {
            Extent extent;
            std::string group;
            std::string name;
            std::uint32_t fields = 0;
            bool composedName = false; // an FN composed by the writer
            bool preferred = false;    // marked as the preferred one of its kind
        };
        std::vector<Line> lines;
        std::vector<Extent> versions; // VERSION lines
        int version = 21;             // 21, 30 or 40 (as the last VERSION line said)
        std::string uid;              // the first UID's value, unescaped
        std::string nameTitles;       // the first N's components from the fourth on (prefix;suffix), as written
        std::size_t unclosedNested = 0; // cards nested in an AGENT that the input ended inside of
    };
    // From now on each card read is placed as the sync folder reads it (what has
    // no field stays out of the notes; only the first N and ORG are placed) and
    // its layout is written to layout; nullptr returns to the import's reading.
    void SetLayout(CardLayout* layout) { m_layout = layout; }
    // The properties of the card ReadCard last read with a layout, in card order
    // (layout.lines[i] is properties[i]); valid until the next ReadCard.
    std::span<const Property> CardProperties() const { return {m_card.data(), m_cardSize}; }

    // The head of the content line that lineBytes begin with (its group, name and
    // parameters, up to the colon that begins the value), unfolded as a card of
    // version reads it and otherwise as written; empty when no colon ends it.
    static std::string WrittenHead(std::string_view lineBytes, int version);
    // Where the part of a head that begins at at ends: at the next semicolon
    // outside quotes, or at the end of head. A head's parts are its [group.]name
    // and its parameters.
    static std::size_t HeadPartEnd(std::string_view head, std::size_t at);

private:
    enum class LineKind { Property, Skipped, Begin, End, EndOfInput };

    // Physical lines, with one line of look-ahead. A target takes the line's
    // bytes (the current piece of the card's text, or the look-ahead line);
    // nullptr drops them.
    template <typename Target>
    bool ReadRawLine(Target* target);
    const std::string* PeekLine();
    template <typename Target>
    bool ReadLine(Target* target, bool dropFirst);
    int PeekByte();
    static bool IsFold(int byte);
    // Whether a byte is there to read (the window is refilled only when empty).
    bool HasInput() { return m_input.Available() > 0 || m_input.Ensure(1); }

    class PieceTail;
    LineKind ReadProperty(Property& property);
    void ReadContinuations(PieceTail* target, bool quotedPrintable, bool base64Lines);
    void CountSkipped(std::string_view name);
    // The depth of nesting the input ended inside of (0 when the nested card closed).
    std::size_t SkipNestedCard();
    // Places the card's first used properties in person and, with a layout,
    // tells it which fields each line filled.
    void Place(CPerson& person, std::size_t used);
    // Bytes consumed so far, not counting the line looked ahead at.
    std::size_t Consumed() const { return m_bytesRead - (m_hasPending ? m_pendingBytes : 0); }

    CsvInput m_input;
    CharsetConverter m_convert;
    std::size_t m_bytesRead = 0;
    int m_version = 21; // of the card being read: 21, 30 or 40
    bool m_pendingBegin = false;
    bool m_stopped = false;
    bool m_hasPending = false;
    std::string m_pending;
    char m_pendingLast = '\0';
    std::size_t m_pendingBytes = 0;
    std::size_t m_lineStart = 0; // where the property ReadProperty last read begins
    CardLayout* m_layout = nullptr;
    char m_lastByte = '\0'; // the last byte of the last physical line read, before its line break
    // The card's content lines, unfolded, one piece each: the properties view them.
    PieceArena m_text;
    std::vector<Property> m_card;
    std::size_t m_cardSize = 0; // the properties of m_card the last card filled
    Property m_outside;         // a line read outside a card, or in a nested one
    std::vector<std::uint32_t> m_fields; // of each property, with a layout
    std::vector<std::pair<std::string, std::size_t>> m_skipped;
};
