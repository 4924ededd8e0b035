#include "platform/document.h"

#include "platform/filedialog.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

Document::~Document() = default;

bool Document::OnOpenDocument(const QString& path, QString* error)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QFileInfo(path).isDir() ? QStringLiteral("It is a directory.") : file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();

    m_strPathName = path;
    SetModifiedFlag(true);
    if (!bytes.isEmpty()) {
        LoadContent(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    SetModifiedFlag(false);
    return true;
}

bool Document::OnSaveDocument(const QString& path, QString* error)
{
    std::string bytes;
    StoreContent(bytes);
    OnBeforeOverwrite(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool Document::DoFileSave(QString* error)
{
    QString path = m_strPathName;
    const QFileInfo info(path);
    // A file without any write permission bit is read-only, whoever runs the program.
    constexpr auto kWriteBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (path.isEmpty() || !info.exists() || !(info.permissions() & kWriteBits)) {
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
