#include "platform/profilestore.h"

#include <QSettings>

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
    QString group = section;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group + QLatin1Char('/') + entry;
}

} // namespace

ProfileStore& ProfileStore::Current()
{
    auto& store = CurrentStore();
    if (!store)
        store = std::make_unique<SettingsProfileStore>();
    return *store;
}

void ProfileStore::SetCurrent(std::unique_ptr<ProfileStore> store)
{
    CurrentStore() = std::move(store);
}

struct SettingsProfileStore::Impl {
    QSettings settings;
    Impl() : settings(QSettings::NativeFormat, QSettings::UserScope,
                      QStringLiteral("Tarnwick"), QStringLiteral("Pelmora")) {}
    explicit Impl(const QString& file) : settings(file, QSettings::IniFormat) {}
};

SettingsProfileStore::SettingsProfileStore() : m_impl(std::make_unique<Impl>()) {}
SettingsProfileStore::SettingsProfileStore(const QString& iniFile) : m_impl(std::make_unique<Impl>(iniFile)) {}
SettingsProfileStore::~SettingsProfileStore() = default;

int SettingsProfileStore::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const
{
    bool ok = false;
    const int value = m_impl->settings.value(Key(section, entry)).toInt(&ok);
    return ok ? value : defaultValue;
}

void SettingsProfileStore::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    m_impl->settings.setValue(Key(section, entry), value);
}

QString SettingsProfileStore::GetProfileString(const QString& section, const QString& entry,
                                               const QString& defaultValue) const
{
    const QVariant value = m_impl->settings.value(Key(section, entry));
    return value.isValid() ? value.toString() : defaultValue;
}

void SettingsProfileStore::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    m_impl->settings.setValue(Key(section, entry), value);
}

void SettingsProfileStore::Sync() { m_impl->settings.sync(); }

int MemoryProfileStore::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const
{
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
    m_texts[{section, entry}] = value;
}
