#include "platform/telephony.h"

#include "platform/profilestore.h"
#include "platform/teluri.h"
#include "platform/shell.h"

#include <array>

namespace telephony {
namespace {

// Fills %1..%4 of one argument with texts ("%%" is a literal %). Nothing when the
// argument would begin with '-' only because of a filled-in text, so that a number
// or a name can never pass itself off as an option of the dialler.
std::optional<QString> FillArgument(const QString& argument, const std::array<QString, 4>& texts)
{
    QString out;
    bool leadsWithText = false;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const QChar c = argument.at(i);
        const QChar next = i + 1 < argument.size() ? argument.at(i + 1) : QChar();
        if (c == QLatin1Char('%') && next >= QLatin1Char('1') && next <= QLatin1Char('4')) {
            if (out.isEmpty())
                leadsWithText = true;
            out += texts[static_cast<std::size_t>(next.unicode() - '1')];
            ++i;
        } else if (c == QLatin1Char('%') && next == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
        } else {
            out += c;
        }
    }
    if (leadsWithText && out.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return out;
}

} // namespace

std::optional<Dialler> Dialler::Find()
{
    // Read as the user wrote it: the command line has quoting rules of its own.
    const QString dialCommand =
        ProfileStore::Current().GetProfileRawString(QStringLiteral("Telephony"), QStringLiteral("DialCommand"));
    if (!dialCommand.trimmed().isEmpty()) {
        // The dial command the user chose is the dialler; one that cannot be read is
        // a failure to report, never a reason to call through another program.
        std::optional<QStringList> command = shell::SplitCommandLine(dialCommand);
        if (!command || command->isEmpty())
            return std::nullopt;
        return FromDialCommand(std::move(*command));
    }

    const QString handler = shell::DefaultHandler(QStringLiteral("x-scheme-handler/tel"));
    if (handler.isEmpty())
        return std::nullopt;
    std::optional<QStringList> command = shell::HandlerCommand(handler);
    if (!command)
        return std::nullopt;
    return FromTelHandler(std::move(*command));
}

Dialler Dialler::FromDialCommand(QStringList command) { return Dialler(Kind::DialCommand, std::move(command)); }
Dialler Dialler::FromTelHandler(QStringList command) { return Dialler(Kind::TelHandler, std::move(command)); }

std::optional<QStringList> Dialler::CommandFor(const QString& number, const QString& appName,
                                               const QString& calledParty, const QString& comment) const
{
    if (m_kind == Kind::TelHandler) {
        const std::optional<QString> uri = TelUri(number);
        if (!uri)
            return std::nullopt;
        return shell::ExpandFieldCodes(m_command, *uri);
    }
    if (m_command.isEmpty())
        return std::nullopt;
    const std::array<QString, 4> texts{number, appName, calledParty, comment};
    // The program itself is taken as written: contact data never chooses what runs.
    QStringList filled{m_command.front()};
    for (const QString& argument : m_command.mid(1)) {
        std::optional<QString> text = FillArgument(argument, texts);
        if (!text)
            return std::nullopt;
        filled.append(*text);
    }
    return filled;
}

int Dialler::RequestMakeCall(const QString& number, const QString& appName, const QString& calledParty,
                             const QString& comment) const
{
    const std::optional<QStringList> command = CommandFor(number, appName, calledParty, comment);
    if (!command)
        return kInvalidAddress;
    return shell::Run(*command) > 32 ? 0 : kRequestFailed;
}

} // namespace telephony
