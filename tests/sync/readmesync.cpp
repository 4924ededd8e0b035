/*
 * Takes the README's section on syncing apart, so that tests can use the very configuration and
 * commands it shows. Load cuts out the section, splits it into code blocks and sorts these into
 * the vdirsyncer configuration, the units and the keyring attributes. It then calls the other
 * methods to check that each finds what it needs, and sets error to the first thing lacking. Those
 * methods parse the stored text anew on each call.
 */
#include "readmesync.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace synctest {
namespace {

const QString kSectionTitle = QStringLiteral("## Syncing with a CardDAV server");

struct CodeBlock {
    QString caption; // the last line of text before it
    QStringList lines;
};

// The fenced code blocks of text, each with the line of text before it.
std::vector<CodeBlock> CodeBlocks(const QString& text)
{
    std::vector<CodeBlock> blocks;
    QString caption;
    // Points into blocks. A push_back may move the elements, but one happens only while no block
    // is open, and the pointer is then taken afresh.
    CodeBlock* open = nullptr;
    qsizetype indent = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("```"))) {
            if (open) {
                open = nullptr;
            } else {
                // The caption is not cleared, so two blocks with no text between them share it.
                blocks.push_back({caption, {}});
                open = &blocks.back();
                // A block inside a list item is indented with its fence. Cutting that many columns
                // from each line turns "   [general]" under a fence at column 3 into "[general]",
                // which Load compares exactly.
                indent = line.indexOf(QLatin1Char('`'));
            }
            continue;
        }
        if (open)
            open->lines << line.mid(indent);
        else if (!trimmed.isEmpty())
            caption = trimmed;
    }
    return blocks;
}

// The INI-like lines of a vdirsyncer configuration or a unit: key = value in sections.
struct IniEntry {
    QString section;
    QString key;
    QString value; // a JSON string's quotes removed
    // Index into the lines that were parsed, which lets ConfigFor replace just that line.
    int line;
};

std::vector<IniEntry> IniEntries(const QStringList& lines)
{
    std::vector<IniEntry> entries;
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        // The first equals sign divides the line, so "ExecStart=a --b=c" gives the key ExecStart
        // and the value "a --b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || equals < 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        entries.push_back({section, line.left(equals).trimmed(), value, i});
    }
    return entries;
}

QString SectionOfType(const std::vector<IniEntry>& entries, const QString& type)
{
    for (const IniEntry& entry : entries)
        if (entry.key == QLatin1String("type") && entry.value == type)
            return entry.section;
    return {};
}

// An absent key and an empty value both give an empty string.
QString Value(const std::vector<IniEntry>& entries, const QString& section, const QString& key)
{
    for (const IniEntry& entry : entries)
        if (entry.section == section && entry.key == key)
            return entry.value;
    return {};
}

QString UnitFileName(const QString& caption)
{
    static const QRegularExpression path(QStringLiteral("`([^`]*\\.(service|timer))`"));
    const QRegularExpressionMatch match = path.match(caption);
    // Keeps what follows the last slash: a caption with `~/units/sync.timer` gives sync.timer.
    return match.hasMatch() ? match.captured(1).section(QLatin1Char('/'), -1) : QString();
}

} // namespace

ReadmeSync ReadmeSync::Load()
{
    ReadmeSync readme;
    QFile file(QStringLiteral(PELMORA_SOURCE_DIR "/README.md"));
    if (!file.open(QIODevice::ReadOnly)) {
        readme.error = QStringLiteral("cannot read %1").arg(file.fileName());
        return readme;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(kSectionTitle);
    if (start < 0) {
        readme.error = QStringLiteral("the README has no section \"%1\"").arg(kSectionTitle);
        return readme;
    }
    // The space after ## matters: a ### heading does not end the section.
    const qsizetype end = text.indexOf(QLatin1String("\n## "), start + 1);
    for (const CodeBlock& block : CodeBlocks(text.mid(start, end < 0 ? -1 : end - start))) {
        const QString joined = block.lines.join(QLatin1Char('\n'));
        // value(0) gives an empty string for a block without lines, where indexing would be out of
        // range.
        if (block.lines.value(0) == QLatin1String("[general]"))
            readme.vdirsyncerConfig = joined;
        else if (const QString unit = UnitFileName(block.caption); !unit.isEmpty())
            readme.units.emplace_back(unit, joined);
        for (const QString& line : block.lines)
            if (line.startsWith(QLatin1String("secret-tool store "))) {
                // Drops the two command words, then the options: "secret-tool store --label='A b'
                // service demo" leaves service and demo. This needs each option's value joined
                // with an equals sign, as a separate word would stay in the list.
                readme.keyringAttributes = QProcess::splitCommand(line).mid(2);
                readme.keyringAttributes.removeIf([](const QString& word) { return word.startsWith(QLatin1String("--")); });
            }
    }
    // The arguments passed in these checks are arbitrary, since only an empty result matters.
    if (readme.vdirsyncerConfig.isEmpty())
        readme.error = QStringLiteral("the section has no vdirsyncer configuration (a block beginning with [general])");
    else if (readme.keyringAttributes.isEmpty())
        readme.error = QStringLiteral("the section has no `secret-tool store` command");
    else if (readme.ServiceCommand().isEmpty())
        readme.error = QStringLiteral("the section has no service unit with an ExecStart line");
    else if (readme.PairName().isEmpty() || readme.FolderPath(QStringLiteral("/home")).isEmpty()
             || readme.ConfigFor(QStringLiteral("http://h/"), QStringLiteral("u")).isEmpty())
        readme.error = QStringLiteral("the configuration lacks a pair, a filesystem storage with a path or a "
                                      "carddav storage with url and username");
    return readme;
}

QString ReadmeSync::ConfigFor(const QString& url, const QString& user) const
{
    QStringList lines = vdirsyncerConfig.split(QLatin1Char('\n'));
    const std::vector<IniEntry> entries = IniEntries(lines);
    const QString server = SectionOfType(entries, QStringLiteral("carddav"));
    int replaced = 0;
    for (const IniEntry& entry : entries) {
        if (entry.section != server)
            continue;
        if (entry.key == QLatin1String("url"))
            lines[entry.line] = QStringLiteral("url = \"%1\"").arg(url);
        else if (entry.key == QLatin1String("username"))
            lines[entry.line] = QStringLiteral("username = \"%1\"").arg(user);
        else
            continue;
        ++replaced;
    }
    // Exactly one url and one username must have been replaced. A missing or repeated key gives an
    // empty result, so a test cannot run with a half-adapted configuration.
    return replaced == 2 ? lines.join(QLatin1Char('\n')) + QLatin1Char('\n') : QString();
}

QString ReadmeSync::PairName() const
{
    for (const IniEntry& entry : IniEntries(vdirsyncerConfig.split(QLatin1Char('\n'))))
        if (entry.section.startsWith(QLatin1String("pair ")))
            return entry.section.mid(5);
    return {};
}

QString ReadmeSync::FolderPath(const QString& home) const
{
    const std::vector<IniEntry> entries = IniEntries(vdirsyncerConfig.split(QLatin1Char('\n')));
    QString path = Value(entries, SectionOfType(entries, QStringLiteral("filesystem")), QStringLiteral("path"));
    // Only a leading ~/ is expanded: "~/x" with the home /tmp/h becomes /tmp/h/x, as mid(1) keeps
    // the slash.
    if (path.startsWith(QLatin1String("~/")))
        path = home + path.mid(1);
    return path;
}

QStringList ReadmeSync::ServiceCommand() const
{
    // The first .service unit is used and timers are passed over. The command comes back as
    // separate words, program first.
    for (const auto& [name, text] : units)
        if (name.endsWith(QLatin1String(".service")))
            return QProcess::splitCommand(Value(IniEntries(text.split(QLatin1Char('\n'))), QStringLiteral("Service"),
                                                QStringLiteral("ExecStart")));
    return {};
}

} // namespace synctest
