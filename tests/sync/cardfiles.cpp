/*
 * Turns contacts into vCard text and back with the model's own writer and reader, and keeps cards
 * as one file per UID. CardPath sets the naming rule that writing and reading share, while
 * ReadFolder returns whatever cards are there, keyed by file name with its extension.
 */
#include "cardfiles.h"

#include "model/vcardreader.h"
#include "model/vcardwriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <sstream>

namespace synctest {

std::string CardWithUid(const CPerson& person, const std::string& uid)
{
    std::string card;
    vcardwriter::AppendCard(person, uid, card);
    return card;
}

std::vector<CPerson> ReadPersons(std::string_view cards)
{
    std::istringstream in{std::string(cards)};
    VCardReader reader(in);
    std::vector<CPerson> persons;
    reader.AppendCards(persons);
    return persons;
}

namespace {

// The bytes of the file at path; empty when it cannot be read.
std::string ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

QString CardPath(const QString& folder, const std::string& uid)
{
    // The uid goes into the name unchanged, so it must be valid as a file name.
    return QDir(folder).filePath(QString::fromStdString(uid) + QStringLiteral(".vcf"));
}

bool WriteCardFile(const QString& folder, const std::string& uid, std::string_view card)
{
    // QSaveFile writes a temporary file beside the card and renames it over it.
    QSaveFile file(CardPath(folder, uid));
    // After a short write commit is never reached, and the old card stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(card.data(), qint64(card.size())) == qint64(card.size())
        && file.commit();
}

std::string ReadCardFile(const QString& folder, const std::string& uid)
{
    return ReadFile(CardPath(folder, uid));
}

std::map<QString, std::string> ReadFolder(const QString& folder)
{
    std::map<QString, std::string> cards;
    const QDir dir(folder);
    // Dot files are skipped, and the filter ignores case.
    for (const QString& name : dir.entryList({QStringLiteral("*.vcf")}, QDir::Files))
        cards[name] = ReadFile(dir.filePath(name));
    return cards;
}

} // namespace synctest
