#pragma once
// Contacts on the clipboard: copied as vCard 3.0 (text/vcard, and text/x-vcard
// for older programs) beside a plain-text form, and found again on paste in a
// vCard form or in plain text that is a vCard.

#include "model/person.h"

#include <QString>
#include <span>
#include <string>

class QMimeData;

namespace contactclipboard {

inline constexpr const char* kVCardMime = "text/vcard";
inline constexpr const char* kOldVCardMime = "text/x-vcard";

// Puts persons on the clipboard as vCard and plainText as text.
void Copy(std::span<const CPerson> persons, const QString& plainText);

// Whether data holds contacts to paste (without copying them out).
bool HasVCard(const QMimeData* data);
bool ClipboardHasVCard();

// The vCard bytes data holds, or empty when it holds none.
std::string VCardBytes(const QMimeData* data);
// The same for the system clipboard.
std::string ClipboardVCardBytes();

} // namespace contactclipboard
