/*
 * Converts between stored bytes and QString, and from a named character set to UTF-8. FromEdited
 * compares against ToDisplay's result, so both must decode alike.
 */
#include "platform/textcodec.h"

#include <QStringDecoder>

namespace textcodec {

QString ToDisplay(std::string_view text)
{
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    // Stateless makes a sequence cut off at the end an error instead of holding it for a further
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(bytes);
    if (!utf8.hasError())
        return decoded;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    // Latin-1 maps every byte to a character, so this last resort cannot fail.
    return QString::fromLatin1(bytes);
}

std::string FromDisplay(const QString& shown)
{
    const QByteArray utf8 = shown.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string FromEdited(const QString& edited, const std::string& original)
{
    // An untouched Windows-1252 byte E9 stays E9; once the field is edited, its é is stored as C3
    // A9.
    if (edited == ToDisplay(original))
        return original;
    return FromDisplay(edited);
}

} // namespace textcodec

namespace textcodec {

bool CharsetToUtf8(std::string_view charset, std::string_view bytes, std::string& utf8)
{
    // A string_view need not end in a zero, which the decoder's constructor expects.
    const std::string name(charset);
    QStringDecoder decoder(name.c_str());
    if (!decoder.isValid())
        return false;
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const QByteArray out = text.toUtf8();
    utf8.assign(out.constData(), static_cast<std::size_t>(out.size()));
    return true;
}

} // namespace textcodec
