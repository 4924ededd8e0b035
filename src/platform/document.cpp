#include "platform/document.h"

#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/safefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <new>

Document::~Document() = default;

namespace {

// Why path cannot be opened as a document, or nothing when it is a regular file.
// Anything else (a directory, a FIFO that would wait for a writer, a device) is refused.
QString NotARegularFile(const QFileInfo& info)
{
    if (!info.exists() || info.isFile())
        return {};
    return info.isDir() ? QCoreApplication::translate("Document", "It is a directory.")
                        : QCoreApplication::translate("Document", "It is not a regular file.");
}

} // namespace

void Document::SetModifiedFlag(bool modified, Change change)
{
    m_bModified = modified;
    if (modified && m_changeListener)
        m_changeListener(change);
}

bool Document::OnOpenDocument(const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (const QString why = NotARegularFile(QFileInfo(path)); !why.isEmpty())
        return fail(why);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        return fail(msgbox::ExceptionText(std::bad_alloc()));
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    file.close();

    m_strPathName = path;
    // Modified while it is read, as the framework has it; this is no change to report.
    m_bModified = true;
    DeleteContents();
    if (!bytes.isEmpty()) {
        LoadContent(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    m_bModified = false;
    return true;
}

bool Document::OnSaveDocument(const QString& path, QString* error)
{
    QString why;
    bool saved = false;
    try {
        std::string bytes;
        StoreContent(bytes);
        saved = OnBeforeOverwrite(path, &why) && safefile::Write(path, bytes, &why);
    } catch (const std::exception& exception) {
        why = msgbox::ExceptionText(exception);
    }
    // A failed save leaves the document modified without counting as a change:
    // whatever was in the file before may be gone (replaced, say, by a directory).
    m_bModified = !saved;
    if (!saved && error)
        *error = why;
    return saved;
}

bool Document::WriteCopy(const QString& path, QString* error) const
{
    QString why;
    try {
        std::string bytes;
        StoreContent(bytes);
        if (safefile::Write(path, bytes, &why))
            return true;
    } catch (const std::exception& exception) {
        why = msgbox::ExceptionText(exception);
    }
    if (error)
        *error = why;
    return false;
}

bool Document::CanSaveInPlace() const
{
    const QFileInfo info(m_strPathName);
    // A file without any write permission bit is read-only, whoever runs the program.
    constexpr auto kWriteBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !m_strPathName.isEmpty() && info.exists() && (info.permissions() & kWriteBits);
}

bool Document::DoFileSave(QString* error)
{
    QString path = m_strPathName;
    if (!CanSaveInPlace()) {
        const auto chosen = filedialog::GetSaveFileName(m_dialogParent, path);
        if (!chosen)
            return false;
        path = *chosen;
    }
    if (!OnSaveDocument(path, error))
        return false;
    m_strPathName = path;
    return true;
}

bool Document::SaveModified()
{
    if (IsModified())
        DoFileSave();
    return true;
}

void Document::AddView(View* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
    view->SetDocument(this);
}

void Document::RemoveView(View* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void Document::UpdateAllViews(View* sender, long hint)
{
    for (View* view : m_views)
        if (view != sender)
            view->OnUpdate(sender, hint);
}
