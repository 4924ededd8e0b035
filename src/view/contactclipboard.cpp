/*
 * Puts contacts on the clipboard as vCard bytes and gets such bytes back from clipboard data.
 * Reading tries the two vCard types first and falls back to plain text that looks like a vCard.
 * HasVCard and VCardBytes test in the same order, so a change to one needs the other.
 */
#include "view/contactclipboard.h"

#include "model/vcardreader.h"
#include "model/vcardwriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace contactclipboard {

void Copy(std::span<const CPerson> persons, const QString& plainText)
{
    const std::string text = vcardwriter::Write(persons);
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kVCardMime), bytes);
    data->setData(QString::fromLatin1(kOldVCardMime), bytes);
    data->setText(plainText);
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it
}

bool HasVCard(const QMimeData* data)
{
    if (data == nullptr)
        return false;
    if (data->hasFormat(QString::fromLatin1(kVCardMime)) || data->hasFormat(QString::fromLatin1(kOldVCardMime)))
        return true;
    if (!data->hasText())
        return false;
    // Only the first 256 characters are converted and tested, which keeps the check cheap for long
    // texts.
    const QByteArray head = data->text().left(256).toUtf8();
    return VCardReader::LooksLikeVCard(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
}

bool ClipboardHasVCard()
{
    return HasVCard(QGuiApplication::clipboard()->mimeData());
}

std::string VCardBytes(const QMimeData* data)
{
    if (data == nullptr)
        return {};
    // When both types are present, text/vcard wins because it is tried first.
    for (const char* mime : {kVCardMime, kOldVCardMime}) {
        if (data->hasFormat(QString::fromLatin1(mime))) {
            const QByteArray bytes = data->data(QString::fromLatin1(mime));
            return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
    }
    // Neither vCard type is present by now, so this call decides on the plain text alone.
    if (!HasVCard(data))
        return {};
    const QByteArray text = data->text().toUtf8();
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

std::string ClipboardVCardBytes()
{
    return VCardBytes(QGuiApplication::clipboard()->mimeData());
}

} // namespace contactclipboard
