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

std::string VCardBytes(const QMimeData* data)
{
    if (data == nullptr)
        return {};
    for (const char* mime : {kVCardMime, kOldVCardMime}) {
        if (data->hasFormat(QString::fromLatin1(mime))) {
            const QByteArray bytes = data->data(QString::fromLatin1(mime));
            return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
    }
    if (data->hasText()) {
        const QByteArray text = data->text().toUtf8();
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        if (VCardReader::LooksLikeVCard(view.substr(0, 256)))
            return std::string(view);
    }
    return {};
}

std::string ClipboardVCardBytes()
{
    return VCardBytes(QGuiApplication::clipboard()->mimeData());
}

} // namespace contactclipboard
