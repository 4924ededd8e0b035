/*
 * Stores the field ids chosen for a header as one space-separated profile string, under a key
 * digested from the header's column names. Remember writes it and Recall reads it back; both go
 * through KeyOf, so a change to the digest leaves earlier entries unfindable.
 */
#include "model/importmappings.h"

#include "model/person.h"
#include "platform/profilestore.h"

#include <QCryptographicHash>
#include <QStringList>

namespace importmappings {
namespace {

const QString kSection = QStringLiteral("ImportColumns");

// Header lines can be long and hold any character; the profile keeps a digest.
QString KeyOf(const std::vector<std::string>& names)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string& name : names) {
        hash.addData(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
        // The separator keeps "ab", "c" apart from "a", "bc"; the order of the columns counts too.
        hash.addData(QByteArrayView("\n", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

std::optional<std::vector<int>> Recall(const std::vector<std::string>& names)
{
    const QString stored = ProfileStore::Current().GetProfileString(kSection, KeyOf(names));
    if (stored.isEmpty())
        return std::nullopt;
    const QStringList parts = stored.split(QLatin1Char(' '));
    if (static_cast<std::size_t>(parts.size()) != names.size())
        return std::nullopt;
    std::vector<int> fields;
    fields.reserve(names.size());
    for (const QString& part : parts) {
        bool ok = false;
        const int field = part.toInt(&ok);
        // 0 passes although field ids start at 1; one bad number, such as 30 with 29 fields, drops
        // the whole mapping.
        if (!ok || field < 0 || field > CPerson::kFieldCount)
            return std::nullopt;
        fields.push_back(field);
    }
    return fields;
}

void Remember(const std::vector<std::string>& names, const std::vector<int>& fields)
{
    QStringList parts;
    for (int field : fields)
        parts << QString::number(field);
    ProfileStore::Current().WriteProfileString(kSection, KeyOf(names), parts.join(QLatin1Char(' ')));
}

} // namespace importmappings
