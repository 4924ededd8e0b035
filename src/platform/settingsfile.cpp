/*
 * Supplies QSettings with a custom INI format and, apart from it, the text coding for single
 * values. ReadFile turns lines into "group/name" keys with the raw text after "=" as value, and
 * WriteFile groups such keys back into sections. Neither of them calls EncodeText or DecodeText: a
 * caller encodes before storing and decodes after reading. EscapeKey and UnescapeKey must stay
 * inverse to each other, as must the two functions that translate section names, or keys would
 * change their names on a save and reload.
 */
#include "platform/settingsfile.h"

#include <QIODevice>
#include <QStringList>
#include <map>

namespace settingsfile {
namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Gives -1 for anything but a hex digit, so callers test for >= 0; zero is a valid digit.
int HexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// Keys and section names as QSettings spells them in INI files: '/' between groups
// becomes '\', characters outside [A-Za-z0-9_.-] become %XX or %UXXXX.
QString EscapeKey(QStringView key)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == '/') {
            out += QLatin1Char('\\');
        } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                   || u == '-' || u == '.') {
            out += c;
        } else if (u <= 0xFF) {
            // Two digits are enough up to 0xFF: a space (0x20) becomes %20.
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[u / 16]);
            out += QLatin1Char(kHex[u % 16]);
        } else {
            out += QStringLiteral("%U");
            // Takes four bits at a time from the top, so the width is fixed at four digits: U+20AC
            // becomes %U20AC. UnescapeKey relies on that width to know where the code ends.
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(kHex[(u >> shift) & 0xF]);
        }
    }
    return out;
}

QString UnescapeKey(QStringView key)
{
    QString out;
    for (qsizetype i = 0; i < key.size();) {
        const QChar c = key.at(i);
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != QLatin1Char('%') || i + 1 == key.size()) {
            out += c;
            ++i;
            continue;
        }
        const bool wide = key.at(i + 1) == QLatin1Char('U');
        const qsizetype first = wide ? i + 2 : i + 1;
        const qsizetype digits = wide ? 4 : 2;
        // A code cut short by the end of the key, or one that is not hex, is no error: the '%' is
        // copied as it stands and scanning goes on with the next character, so "%zz" stays "%zz".
        bool ok = first + digits <= key.size();
        const ushort code = ok ? key.sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += c;
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

// The map's key prefix of an INI section: none for [General], as QSettings has it.
QString GroupOfSection(QStringView section)
{
    if (section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return {};
    // [%General] stands for a group really called General, which would otherwise be mistaken for
    // the section of keys without a group. Dropping the '%' keeps the spelling found in the file.
    if (section.compare(QLatin1String("%general"), Qt::CaseInsensitive) == 0)
        return section.mid(1).toString() + QLatin1Char('/');
    return UnescapeKey(section) + QLatin1Char('/');
}

QString SectionHeader(const QString& group)
{
    if (group.isEmpty())
        return QStringLiteral("[General]");
    if (group.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("[%General]");
    return QLatin1Char('[') + EscapeKey(group) + QLatin1Char(']');
}

bool ReadFile(QIODevice& device, QSettings::SettingsMap& map)
{
    QString text = QString::fromUtf8(device.readAll());
    // A byte order mark is not white space to trimmed(), so one left here would stick to the first
    // line and hide its '[' or become part of its key.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString group;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == QLatin1Char(';') || line.front() == QLatin1Char('#'))
            continue;
        if (line.front() == QLatin1Char('[')) {
            // A header without ']' is ignored, and the lines below it still go to the section
            // before.
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close > 0)
                group = GroupOfSection(line.sliced(1, close - 1).trimmed());
            continue;
        }
        // The split is at the first '=', so a value may hold more of them: "a=b=c" gives key a and
        // value "b=c". Lines without '=' or without a key are skipped, and a repeated key keeps
        // its last value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = UnescapeKey(line.first(equals).trimmed());
        if (key.isEmpty())
            continue;
        // The value is the line's text as it stands: nothing is unquoted or split here.
        map.insert(group + key, line.sliced(equals + 1).trimmed().toString());
    }
    return true;
}

bool WriteFile(QIODevice& device, const QSettings::SettingsMap& map)
{
    // Sections as QSettings makes them: the first part of a key names its section.
    std::map<QString, QStringList> sections;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString& key = it.key();
        // Just the first '/' splits: "a/b/c" goes to section [a] as "b\c", since EscapeKey turns
        // the remaining slash around. A key without a slash gets the empty group, which sorts
        // first in the map, so [General] heads the file.
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString group = slash < 0 ? QString() : key.first(slash);
        const QString name = slash < 0 ? key : key.sliced(slash + 1);
        sections[group] << EscapeKey(name) + QLatin1Char('=') + it.value().toString();
    }
    QString text;
    for (const auto& [group, lines] : sections) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += SectionHeader(group) + QLatin1Char('\n');
        for (const QString& line : lines)
            text += line + QLatin1Char('\n');
    }
    const QByteArray bytes = text.toUtf8();
    // A short write counts as failure, so QSettings is not told that a cut file was stored.
    return device.write(bytes) == bytes.size();
}

} // namespace

QSettings::Format Format()
{
    // Registration must happen once, because each call to registerFormat sets up another format;
    // the static hands the same one to all callers.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), ReadFile, WriteFile);
    return format;
}

QString EncodeText(const QString& value)
{
    QString out;
    bool needsQuotes = false;
    bool escapeNextHexDigit = false;  // a \x or \0 escape would swallow it
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == ';' || u == ',' || u == '=')
            needsQuotes = true;
        // DecodeText reads hex digits for as long as they come, so one right after a numeric
        // escape must be escaped too: U+0001 followed by "b" is written \x1\x62. The flag stays
        // set here, as the new escape could swallow the next digit just the same.
        if (escapeNextHexDigit && HexValue(c) >= 0) {
            out += QStringLiteral("\\x") + QString::number(u, 16);
            continue;
        }
        escapeNextHexDigit = false;
        switch (u) {
        case '\0': out += QStringLiteral("\\0"); escapeNextHexDigit = true; break;
        case '\a': out += QStringLiteral("\\a"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\v': out += QStringLiteral("\\v"); break;
        case '"':
        case '\\':
            out += QLatin1Char('\\');
            out += c;
            break;
        default:
            if (u <= 0x1F || u == 0x7F) {
                out += QStringLiteral("\\x") + QString::number(u, 16);
                escapeNextHexDigit = true;
            } else {
                out += c;
            }
        }
    }
    // A leading '@' marks a typed value in QSettings' files; "@@" is a plain '@'.
    if (out.startsWith(QLatin1Char('@')))
        out.prepend(QLatin1Char('@'));
    // DecodeText trims outer blanks, so a leading or trailing space lasts only inside quotes. Tabs
    // need no test, being \t by now. The quotes go on after the '@' is doubled, so they enclose
    // both signs.
    if (needsQuotes || (!out.isEmpty() && (out.front() == QLatin1Char(' ') || out.back() == QLatin1Char(' '))))
        out = QLatin1Char('"') + out + QLatin1Char('"');
    return out;
}

QString DecodeText(QStringView stored)
{
    static constexpr std::pair<char, char> kNamedEscapes[] = {
        {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
        {'v', '\v'}, {'"', '"'}, {'?', '?'}, {'\'', '\''}, {'\\', '\\'},
    };
    QString out;
    qsizetype kept = 0;  // length of out that trailing-blank trimming must not touch
    bool quoted = false;
    qsizetype i = 0;
    while (i < stored.size() && IsBlank(stored.at(i)))
        ++i;
    while (i < stored.size()) {
        const QChar c = stored.at(i++);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // Whatever was in quotes is protected from the final trimming: for "a " in quotes with
            // a blank after them, kept is 2, and only the third character is cut.
            kept = out.size();
            continue;
        }
        if (c != QLatin1Char('\\')) {
            out += c;
            if (quoted)
                kept = out.size();
            continue;
        }
        // A lone backslash at the end has nothing to escape and is dropped.
        if (i == stored.size())
            break;
        const QChar e = stored.at(i++);
        bool named = false;
        for (const auto& [letter, value] : kNamedEscapes) {
            if (e == QLatin1Char(letter)) {
                out += QLatin1Char(value);
                named = true;
                break;
            }
        }
        if (!named && e == QLatin1Char('x') && i < stored.size() && HexValue(stored.at(i)) >= 0) {
            // Takes as many digits as follow, but the code is held in 16 bits, so higher digits
            // fall out: \x12345 yields U+2345.
            char16_t code = 0;
            for (; i < stored.size() && HexValue(stored.at(i)) >= 0; ++i)
                code = static_cast<char16_t>(code * 16 + HexValue(stored.at(i)));
            out += QChar(code);
        } else if (!named && e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
            // The \0 of EncodeText is read here as an octal code. Further octal digits join it:
            // \101 runs 1, 8, 65 and gives "A".
            char16_t code = static_cast<char16_t>(e.unicode() - '0');
            for (; i < stored.size() && stored.at(i) >= QLatin1Char('0') && stored.at(i) <= QLatin1Char('7'); ++i)
                code = static_cast<char16_t>(code * 8 + (stored.at(i).unicode() - '0'));
            out += QChar(code);
        }
        // Any other escaped character is dropped, as QSettings does.
        kept = out.size();
    }
    while (out.size() > kept && IsBlank(out.back()))
        out.chop(1);
    // Runs after the quotes are gone, so a quoted "@@x" becomes "@x" too; a single leading '@' is
    // left alone.
    if (out.startsWith(QLatin1String("@@")))
        out.remove(0, 1);
    return out;
}

} // namespace settingsfile
