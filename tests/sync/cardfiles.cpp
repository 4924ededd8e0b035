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

bool WriteCardFile(const QString& folder, const std::string& uid, std::string_view card)
{
    // QSaveFile writes a temporary file beside the card and renames it over it.
    QSaveFile file(QDir(folder).filePath(QString::fromStdString(uid) + QStringLiteral(".vcf")));
    return file.open(QIODevice::WriteOnly) && file.write(card.data(), qint64(card.size())) == qint64(card.size())
        && file.commit();
}

std::map<QString, std::string> ReadFolder(const QString& folder)
{
    std::map<QString, std::string> cards;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.vcf")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            cards[name] = file.readAll().toStdString();
    }
    return cards;
}

} // namespace synctest
