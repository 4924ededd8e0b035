#pragma once
// ProfileStore: the per-user settings of the application, in sections of named
// integers and texts (the profile functions of the original framework).

#include <QString>
#include <map>
#include <memory>
#include <utility>

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    virtual int GetProfileInt(const QString& section, const QString& entry, int defaultValue) const = 0;
    virtual void WriteProfileInt(const QString& section, const QString& entry, int value) = 0;
    virtual QString GetProfileString(const QString& section, const QString& entry,
                                     const QString& defaultValue = {}) const = 0;
    virtual void WriteProfileString(const QString& section, const QString& entry, const QString& value) = 0;
    // The value's text exactly as it stands in the store, not unquoted: for a value
    // the user writes by hand in a syntax of its own (a command line).
    virtual QString GetProfileRawString(const QString& section, const QString& entry) const = 0;

    // The store the program uses; until one is installed, the native per-user
    // store of organisation "Tarnwick", application "Pelmora".
    static ProfileStore& Current();
    // Installs store as the current one (tests install an in-memory or file store).
    static void SetCurrent(std::unique_ptr<ProfileStore> store);
};

// The per-user settings file of organisation "Tarnwick", application "Pelmora"
// (~/.config/Tarnwick/Pelmora.conf), or a given file, in INI syntax. Only values the
// program writes are rewritten, and a value that is written unchanged leaves the
// file alone.
class SettingsProfileStore final : public ProfileStore {
public:
    SettingsProfileStore();
    explicit SettingsProfileStore(const QString& iniFile);
    ~SettingsProfileStore() override;

    int GetProfileInt(const QString& section, const QString& entry, int defaultValue) const override;
    void WriteProfileInt(const QString& section, const QString& entry, int value) override;
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& defaultValue = {}) const override;
    void WriteProfileString(const QString& section, const QString& entry, const QString& value) override;
    QString GetProfileRawString(const QString& section, const QString& entry) const override;
    void Sync();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A store that lives only in memory, for tests.
class MemoryProfileStore final : public ProfileStore {
public:
    int GetProfileInt(const QString& section, const QString& entry, int defaultValue) const override;
    void WriteProfileInt(const QString& section, const QString& entry, int value) override;
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& defaultValue = {}) const override;
    void WriteProfileString(const QString& section, const QString& entry, const QString& value) override;
    QString GetProfileRawString(const QString& section, const QString& entry) const override;

    // Values stored so far (tests check that a read wrote nothing).
    std::size_t Size() const { return m_ints.size() + m_texts.size(); }

private:
    using Key = std::pair<QString, QString>;
    std::map<Key, int> m_ints;
    std::map<Key, QString> m_texts;
};
