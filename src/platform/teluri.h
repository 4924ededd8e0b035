#pragma once
// TelUri: a phone number as the user wrote it, turned into a tel: URI (RFC 3966)
// that dials the same number, or nothing when the text is no phone number.

#include <QString>
#include <optional>

namespace telephony {

// "tel:" with the number's digits (a leading + kept, a "(0)" after the country code
// dropped, letters as their keypad digits) and ";ext=" with an extension written as
// "x", "ext" or "ext.". Blanks and the separators - . / ( ) go. Nothing when the
// number has no digit, or holds anything a written phone number does not (other
// punctuation, a second line, letters inside parentheses).
std::optional<QString> TelUri(const QString& number);

} // namespace telephony
