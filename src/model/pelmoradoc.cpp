#include "model/pelmoradoc.h"

#include "model/csvparser.h"
#include "model/datafile.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "res/resource.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fstream>
#include <new>

const char* const CPelmoraDoc::kCorruptedMessage =
    "Data File is corrupted or of wrong version\nPlease replace or delete Pelmora.dat file";

namespace {

CPelmoraDoc::ContactEditor& Editor()
{
    static CPelmoraDoc::ContactEditor editor;
    return editor;
}

// The first free name of path.damaged, path.damaged.1, path.damaged.2, ...
QString DamagedCopyName(const QString& path)
{
    const QString base = path + QStringLiteral(".damaged");
    QString name = base;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('.') + QString::number(n);
    return name;
}

} // namespace

CPelmoraDoc::CPelmoraDoc()
{
    OnCommand(ID_FILE_NEW, [this] { OnNewContact(); });
    OnCommand(ID_FILE_IMPORT, [this] { ImportCsv(); });
    OnCommand(ID_FILE_SAVE, [this] {
        QString error;
        if (!DoFileSave(&error) && !error.isEmpty())
            msgbox::Show(QStringLiteral("Unable to save %1:\n%2").arg(GetPathName(), error), msgbox::MB_ICONWARNING);
    });
}

void CPelmoraDoc::SetContactEditor(ContactEditor editor) { Editor() = std::move(editor); }

void CPelmoraDoc::LoadContent(std::string_view bytes)
{
    m_damagedBytes.reset();
    if (datafile::ReadPersons(bytes, m_arrPersons) == datafile::LoadStatus::Corrupted) {
        m_damagedBytes = std::string(bytes);
        msgbox::Show(QString::fromUtf8(kCorruptedMessage));
    }
}

void CPelmoraDoc::StoreContent(std::string& bytes) const { bytes = datafile::WritePersons(m_arrPersons); }

void CPelmoraDoc::OnBeforeOverwrite(const QString& path)
{
    // A damaged file is never overwritten before its original bytes are kept.
    if (!m_damagedBytes || QFileInfo(path).canonicalFilePath() != QFileInfo(GetPathName()).canonicalFilePath())
        return;
    QSaveFile copy(DamagedCopyName(path));
    if (copy.open(QIODevice::WriteOnly)
        && copy.write(m_damagedBytes->data(), static_cast<qint64>(m_damagedBytes->size()))
               == static_cast<qint64>(m_damagedBytes->size())
        && copy.commit())
        m_damagedBytes.reset();
}

void CPelmoraDoc::OnNewContact()
{
    CPerson person;
    if (!Editor() || !Editor()(DialogParent(), person))
        return;
    m_arrPersons.push_back(std::move(person));
    SetModifiedFlag();
    UpdateAllViews(nullptr, 0);
}

void CPelmoraDoc::ImportCsv()
{
    const auto path = filedialog::GetOpenFileName(
        DialogParent(), QStringLiteral("Comma Separated Values (*.csv)|*.csv||"), QStringLiteral("csv"));
    if (path)
        ImportCsvFile(*path);
}

void CPelmoraDoc::ImportCsvFile(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::in | std::ios::binary);
    if (!in.is_open() || QFileInfo(path).isDir()) {
        msgbox::Show(QStringLiteral("Import file could not be opened"));
        return;
    }
    CsvParser parser(in);
    try {
        if (!parser.ReadHeader())
            return;
        parser.AppendRecords(m_arrPersons);
    } catch (const std::bad_alloc&) {
        // The contacts already there, and those read before memory ran out, stay.
        msgbox::Show(QStringLiteral("There is not enough memory to import all of %1.").arg(path), msgbox::MB_ICONWARNING);
    }
    if (parser.ReadError())
        msgbox::Show(QStringLiteral("An error occurred while reading %1.").arg(path), msgbox::MB_ICONWARNING);
    SetModifiedFlag();
    UpdateAllViews(nullptr, 0);
}

bool CPelmoraDoc::SaveModified()
{
    if (!IsModified())
        return true;
    QString error;
    if (DoFileSave(&error))
        return true;
    const QString reason = error.isEmpty() ? QStringLiteral("The save was cancelled.") : error;
    const int answer = msgbox::Show(
        QStringLiteral("Your contacts could not be saved to %1:\n%2\n\nClose without saving? Your changes will be lost.")
            .arg(GetPathName(), reason),
        msgbox::MB_YESNO | msgbox::MB_ICONWARNING | msgbox::MB_DEFBUTTON2);
    return answer == msgbox::IDYES;
}
