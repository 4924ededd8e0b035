#pragma once
// How the raw value of a vCard property becomes UTF-8 text: its transfer
// encoding (quoted-printable, base64) and character set undone, its escapes
// resolved and every line break made CR LF. What a decoding writes goes to a
// scratch resource that lives while one card is placed; a value that needs
// nothing undone is given back as it stands. Standard C++ only.

#include "model/vcardreader.h"

#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace vcardvalue {

// The value of the first parameter called name (upper case), or empty.
std::string_view ParamValue(const VCardReader::Property& property, std::string_view name);

enum class Transfer { None, QuotedPrintable, Base64, Other };
// The property's transfer encoding, from ENCODING= or a bare parameter of 2.1
// (QUOTED-PRINTABLE, BASE64, 8BIT, 7BIT), whichever comes first.
Transfer TransferOf(const VCardReader::Property& property);

// Copies text into scratch.
std::string_view Keep(std::string_view text, std::pmr::memory_resource& scratch);

class Decoder final {
public:
    Decoder(const VCardReader::Property& property, const VCardReader::CharsetConverter& convert,
            std::pmr::memory_resource& scratch);

    // Whether raw values need no decoding but the escapes.
    bool IsPlain() const { return !m_quotedPrintable && !m_base64 && m_utf8 && m_charset.empty(); }

    // One value (or one component of a structured value), raw as written: raw
    // itself when it needs nothing undone, else text in the scratch resource.
    std::string_view Decode(std::string_view raw) const;

private:
    std::string_view Utf8OrWindows1252(std::string_view bytes) const;
    std::string_view ToUtf8(std::string_view bytes) const;

    const VCardReader::CharsetConverter& m_convert;
    std::pmr::memory_resource& m_scratch;
    bool m_quotedPrintable = false;
    bool m_base64 = false;
    bool m_utf8 = true;
    std::string_view m_charset;
};

// Splits text at every separator that no backslash escapes; parts is cleared first.
void SplitUnescaped(std::string_view text, char separator, std::pmr::vector<std::string_view>& parts);

} // namespace vcardvalue
