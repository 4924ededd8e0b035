/*
 * Keeps settings behind one replaceable current store, either in an INI file through QSettings or
 * in memory. In the file store each call joins section and entry into one key and goes through
 * Impl, which reads and writes plain text. Integers are stored as decimal digits, while texts are
 * encoded on writing and decoded on reading, except by the raw read. The memory store keeps values
 * as given, in one map for integers and one for texts.
 */
#include "platform/profilestore.h"

#include "platform/settingsfile.h"

#include <QSettings>
#include <optional>

namespace {

std::unique_ptr<ProfileStore>& CurrentStore()
{
    static std::unique_ptr<ProfileStore> store;
    return store;
}

// Sections use a backslash between their parts ("GfxLists\PelmoraList"); QSettings
// separates groups with '/', which the native Windows store maps back to '\'.
QString Key(const QString& section, const QString& entry)
{
    // Section "GfxLists\PelmoraList" with entry "Count" gives "GfxLists/PelmoraList/Count".
    QString group = section;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group + QLatin1Char('/') + entry;
}

} // namespace

ProfileStore& ProfileStore::Current()
{
    auto& store = CurrentStore();
    // Created on first use, so a store installed before that keeps the native one from being
    // opened here.
    if (!store)
        store = std::make_unique<SettingsProfileStore>();
    return *store;
}

void ProfileStore::SetCurrent(std::unique_ptr<ProfileStore> store)
{
    // The previous store is destroyed here, so references obtained from Current() before must not
    // be used afterwards. After a null store, the next Current() creates the native one.
    CurrentStore() = std::move(store);
}

struct SettingsProfileStore::Impl {
    QSettings settings;
    Impl() : settings(settingsfile::Format(), QSettings::UserScope, QStringLiteral("Tarnwick"), QStringLiteral("Pelmora")) {}
    explicit Impl(const QString& file) : settings(file, settingsfile::Format()) {}

    // The stored text of a value, or nothing when the value is absent.
    std::optional<QString> Stored(const QString& key) const
    {
        const QVariant value = settings.value(key);
        return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    }
    // Writing a value's own text again would still rewrite the whole file.
    void Store(const QString& key, const QString& text)
    {
        // An absent value differs from every text, so even an empty text is stored the first time.
        if (Stored(key) != text)
            settings.setValue(key, text);
    }
};

SettingsProfileStore::SettingsProfileStore() : m_impl(std::make_unique<Impl>()) {}
SettingsProfileStore::SettingsProfileStore(const QString& iniFile) : m_impl(std::make_unique<Impl>(iniFile)) {}
// Defined here because destroying m_impl needs the complete Impl, which the header only declares.
SettingsProfileStore::~SettingsProfileStore() = default;

int SettingsProfileStore::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const
{
    const std::optional<QString> stored = m_impl->Stored(Key(section, entry));
    bool ok = false;
    // ok stays false for an absent value and for text that is no int, such as "12x" or a number
    // out of range; both give the default. A stored "0" is returned as 0.
    const int value = stored ? settingsfile::DecodeText(*stored).toInt(&ok) : 0;
    return ok ? value : defaultValue;
}

void SettingsProfileStore::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    m_impl->Store(Key(section, entry), QString::number(value));
}

QString SettingsProfileStore::GetProfileString(const QString& section, const QString& entry,
                                               const QString& defaultValue) const
{
    const std::optional<QString> stored = m_impl->Stored(Key(section, entry));
    // The default stands in only for an absent value, not for one stored as empty.
    return stored ? settingsfile::DecodeText(*stored) : defaultValue;
}

void SettingsProfileStore::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    m_impl->Store(Key(section, entry), settingsfile::EncodeText(value));
}

QString SettingsProfileStore::GetProfileRawString(const QString& section, const QString& entry) const
{
    return m_impl->Stored(Key(section, entry)).value_or(QString());
}

// Writes pending changes to the file and picks up changes other programs made to it.
void SettingsProfileStore::Sync() { m_impl->settings.sync(); }

int MemoryProfileStore::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const
{
    // find adds nothing for an absent value, so reads leave Size() unchanged.
    const auto it = m_ints.find({section, entry});
    return it == m_ints.end() ? defaultValue : it->second;
}

void MemoryProfileStore::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    m_ints[{section, entry}] = value;
}

QString MemoryProfileStore::GetProfileString(const QString& section, const QString& entry,
                                             const QString& defaultValue) const
{
    const auto it = m_texts.find({section, entry});
    return it == m_texts.end() ? defaultValue : it->second;
}

void MemoryProfileStore::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    // A text does not replace an integer of the same section and entry; Size() counts both.
    m_texts[{section, entry}] = value;
}

QString MemoryProfileStore::GetProfileRawString(const QString& section, const QString& entry) const
{
    // Texts are held unencoded here, so the raw text is the ordinary one, empty when absent.
    return GetProfileString(section, entry);
}
