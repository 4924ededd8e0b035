#pragma once
// VdirFolder: a folder that holds one item per file, as sync tools keep contacts
// ("a vdir": one .vcf file per card). Lists the plain *.vcf files, reads one, writes
// one so that no reader ever sees it half written (a temporary file in the folder
// whose name does not end in .vcf, flushed to the disk, then renamed over the old
// one), removes one. Only plain names are taken: no separators, no control
// characters, never "." or "..", so a name that comes from outside cannot reach
// past the folder; links are neither listed nor followed. Knows files, not contacts.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VdirFolder final {
public:
    // What a listing tells of one file: enough to see that it changed without
    // reading it. A rewrite in place moves the modification time, a replacement by
    // rename (what sync tools and editors do) brings another inode.
    struct Entry {
        QString name;  // "abc.vcf"
        std::int64_t size = 0;
        std::uint64_t inode = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t changedNs = 0;
        bool SameFileState(const Entry& other) const
        {
            return size == other.size && inode == other.inode && modifiedNs == other.modifiedNs
                   && changedNs == other.changedNs;
        }
    };

    static constexpr std::string_view kCardSuffix = ".vcf";
    // Longer names are not taken (the usual limit of a file name, in bytes).
    static constexpr std::size_t kMaxNameBytes = 255;
    // A larger file is no card this program reads (a card with a photo is a few
    // hundred kilobytes).
    static constexpr std::int64_t kMaxFileBytes = 64 * 1024 * 1024;

    explicit VdirFolder(QString path);

    const QString& Path() const { return m_path; }

    // A plain name of a file in the folder (any suffix).
    static bool IsPlainName(QStringView name);
    // A plain name ending in ".vcf" with something before it.
    static bool IsCardName(QStringView name);

    // Whether the folder exists (a directory, or a link to one).
    bool Exists() const;
    // Whether files can be made and replaced in it now (not a read-only mount or
    // folder).
    bool IsWritable() const;

    // The regular *.vcf files, in no particular order; nothing when the folder
    // cannot be read (error says why).
    std::optional<std::vector<Entry>> List(QString* error = nullptr) const;
    // The state of one file, as a listing gives it; nothing when it is not a
    // regular file of the folder.
    std::optional<Entry> Stat(const QString& name) const;

    // The bytes of the named file; nothing (error says why) when it is missing,
    // no regular file, larger than kMaxFileBytes or cannot be read.
    std::optional<std::string> Read(const QString& name, QString* error = nullptr) const;
    // Writes bytes as the named file, atomically. A file that existed keeps its
    // mode; a new one is readable by its owner only. False (error says why) leaves
    // the file as it was.
    bool Write(const QString& name, std::string_view bytes, QString* error = nullptr) const;
    // Removes the named file (a file already gone counts as removed).
    bool Remove(const QString& name, QString* error = nullptr) const;
    // Makes the renames and removals so far survive a power loss (the folder's
    // own entries flushed to the disk).
    bool Flush(QString* error = nullptr) const;

private:
    std::string NativePath(const QString& name) const;

    QString m_path;
    std::string m_nativePath;
};
