#pragma once
// CPelmoraDoc: the contact collection, its data file and the commands that add to it.

#include "model/person.h"
#include "platform/document.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

class CPelmoraDoc final : public Document {
public:
    // Shows the contact property sheet for person; true when it ended with OK. The
    // sheet lives in the view layer, so the application installs it here.
    using ContactEditor = std::function<bool(QWidget* parent, CPerson& person)>;

    CPelmoraDoc();

    static void SetContactEditor(ContactEditor editor);

    // Command 57600: a new contact through the property sheet, appended on OK; the
    // views are told with kHintContactAdded.
    void OnNewContact();
    static constexpr long kHintContactAdded = 1;
    // Command 32778: appends the contacts of a comma-separated export file.
    void ImportCsv();
    // Imports path directly (the part of ImportCsv after the file dialog).
    void ImportCsvFile(const QString& path);

    // May the document close? Saves when modified; when that save fails, asks
    // whether to close without saving (the default answer keeps it open).
    bool SaveModified() override;

    // Whether the last load found a damaged file, or could not read all of it (out
    // of memory): the original is kept beside the file as <name>.damaged before
    // the next save writes over it, and that save stops when the copy fails.
    bool LoadedDamaged() const { return m_damagedBytes.has_value() || m_loadedIncompletely; }

    std::vector<CPerson> m_arrPersons;

    static const char* const kCorruptedMessage;

protected:
    void LoadContent(std::string_view bytes) override;
    void StoreContent(std::string& bytes) const override;
    void DeleteContents() override;
    bool OnBeforeOverwrite(const QString& path, QString* error) override;

private:
    // The bytes of a damaged file, kept in memory as they were read.
    std::optional<std::string> m_damagedBytes;
    // The load stopped for want of memory: the file itself is copied instead.
    bool m_loadedIncompletely = false;
    // The file those bytes came from: only a save over it needs the copy first.
    QString m_damagedPath;
};
