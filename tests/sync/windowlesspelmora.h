#pragma once
// A Pelmora without a window: the document on a data file of its own and the
// mirror of its sync folder, as the application sets them up. By default the
// test drives the mirror (ReconcileNow); a timed one runs from its own timers and
// folder watcher, as in the program.

#include "app/foldersync.h"
#include "model/pelmoradoc.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace synctest {

class WindowlessPelmora final {
public:
    enum class Passes { DrivenByTheTest, Timed };

    WindowlessPelmora(const QString& dataFile, const QString& folder, Passes passes = Passes::DrivenByTheTest);
    ~WindowlessPelmora();
    WindowlessPelmora(const WindowlessPelmora&) = delete;
    WindowlessPelmora& operator=(const WindowlessPelmora&) = delete;

    CPelmoraDoc& Document() { return m_document; }
    const std::vector<CPerson>& Contacts() const { return m_document.m_arrPersons; }

    // A whole pass of the mirror, now.
    void Reconcile();
    // The UID of the contact at position ("" when it has none).
    std::string UidAt(std::size_t position) const;
    // The contact whose UID is uid.
    std::optional<CPerson> ContactWithUid(const std::string& uid);
    // What the document and the mirror said in the status bar, oldest first.
    const QStringList& Status() const { return m_status; }

private:
    CPelmoraDoc m_document;
    std::unique_ptr<FolderSync> m_sync;
    QStringList m_status;
};

} // namespace synctest
