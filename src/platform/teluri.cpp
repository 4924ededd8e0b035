#include "platform/teluri.h"

#include <QRegularExpression>

namespace telephony {
namespace {

bool IsSeparator(QChar c)
{
    // Blanks of any width (a copied number may hold no-break spaces), never a line break.
    return c.category() == QChar::Separator_Space || c == QLatin1Char('\t') || c == QLatin1Char('-')
        || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('(') || c == QLatin1Char(')');
}

// The digit of a letter on a telephone keypad (ABC 2 ... WXYZ 9).
QChar KeypadDigit(QChar letter)
{
    static constexpr char kDigits[] = "22233344455566677778889999";
    return QLatin1Char(kDigits[letter.toUpper().unicode() - 'A']);
}

bool IsAsciiLetter(QChar c) { return c.isLetter() && c.unicode() < 0x80; }

// The digits of the number part, or nothing when it is no phone number.
std::optional<QString> NumberDigits(QString text, bool global)
{
    // A "(0)" after the country code is the trunk prefix of national dialling,
    // which an international number leaves out.
    if (global)
        text.remove(QRegularExpression(QStringLiteral("\\(\\s*0\\s*\\)")));
    QString digits;
    bool inParentheses = false;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 0x80)
            digits += c;
        else if (IsAsciiLetter(c) && !inParentheses)
            digits += KeypadDigit(c);
        else if (IsSeparator(c))
            inParentheses = c == QLatin1Char('(') || (inParentheses && c != QLatin1Char(')'));
        else
            return std::nullopt;
    }
    return digits;
}

} // namespace

std::optional<QString> TelUri(const QString& number)
{
    QString text = number.trimmed();
    const bool global = text.startsWith(QLatin1Char('+'));
    if (global)
        text.remove(0, 1);

    // An extension at the end: "x12", "ext 12", "ext. 12", not inside a word.
    static const QRegularExpression extension(QStringLiteral("(?:^|(?<=[^A-Za-z]))(?:x|ext\\.?)\\s*(\\d+)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString ext;
    if (const QRegularExpressionMatch match = extension.match(text); match.hasMatch()) {
        ext = match.captured(1);
        text.truncate(match.capturedStart());
    }

    const std::optional<QString> digits = NumberDigits(text, global);
    // The letters of a name alone ("n/a", "call me") are not a number to dial.
    if (!digits || digits->isEmpty() || !text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return std::nullopt;
    QString uri = QStringLiteral("tel:") + (global ? QStringLiteral("+") : QString()) + *digits;
    if (!ext.isEmpty())
        uri += QStringLiteral(";ext=") + ext;
    return uri;
}

} // namespace telephony
