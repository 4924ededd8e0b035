#include "model/pelmoradoc.h"

#include "model/csvparser.h"
#include "model/datafile.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/safefile.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

} // namespace

CPelmoraDoc::CPelmoraDoc()
{
    OnCommand(ID_FILE_NEW, [this] { OnNewContact(); });
    OnCommand(ID_FILE_IMPORT, [this] { ImportCsv(); });
    OnCommand(ID_FILE_SAVE, [this] {
        QString error;
        if (!DoFileSave(&error) && !error.isEmpty())
            msgbox::Show(QCoreApplication::translate("CPelmoraDoc", "Unable to save %1:\n%2").arg(GetPathName(), error),
                         msgbox::MB_ICONWARNING);
    });
}

void CPelmoraDoc::SetContactEditor(ContactEditor editor) { Editor() = std::move(editor); }

void CPelmoraDoc::LoadContent(std::string_view bytes)
{
    // Should the file prove damaged, only a save over this very file needs a copy first.
    m_damagedPath = GetPathName();
    // Whatever goes wrong while reading is reported and the collection stays as far
    // as it got: the program goes on with what was read.
    try {
        if (datafile::ReadPersons(bytes, m_arrPersons) == datafile::LoadStatus::Corrupted) {
            m_damagedBytes = std::string(bytes);
            msgbox::Show(QString::fromUtf8(kCorruptedMessage));
        }
    } catch (const std::exception& exception) {
        m_loadedIncompletely = true;
        msgbox::ShowException(exception);
    }
}

void CPelmoraDoc::StoreContent(std::string& bytes) const { bytes = datafile::WritePersons(m_arrPersons); }

void CPelmoraDoc::DeleteContents()
{
    m_arrPersons.clear();
    m_damagedBytes.reset();
    m_loadedIncompletely = false;
}

bool CPelmoraDoc::OnBeforeOverwrite(const QString& path, QString* error)
{
    // A damaged file is never overwritten before its original bytes are kept (once
    // it is gone, there is nothing left to overwrite).
    const QString damaged = QFileInfo(m_damagedPath).canonicalFilePath();
    if (!LoadedDamaged() || damaged.isEmpty() || QFileInfo(path).canonicalFilePath() != damaged)
        return true;
    const QString copy = safefile::FreeName(path + QStringLiteral(".damaged"));
    QString why;
    const bool kept = m_damagedBytes ? safefile::Write(copy, *m_damagedBytes, &why) : safefile::Copy(path, copy, &why);
    if (!kept) {
        if (error)
            *error = QCoreApplication::translate("CPelmoraDoc",
                                                 "The damaged file could not be kept as %1, so it was not replaced:\n%2")
                         .arg(copy, why);
        return false;
    }
    m_damagedBytes.reset();
    m_loadedIncompletely = false;
    return true;
}

void CPelmoraDoc::OnNewContact()
{
    CPerson person;
    if (!Editor() || !Editor()(DialogParent(), person))
        return;
    m_arrPersons.push_back(std::move(person));
    SetModifiedFlag();
    UpdateAllViews(nullptr, kHintContactAdded);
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
    // An import is a large change: it is kept on disk at once.
    SetModifiedFlag(true, Change::Bulk);
    UpdateAllViews(nullptr, 0);
}

bool CPelmoraDoc::SaveModified()
{
    if (!IsModified())
        return true;
    QString error;
    if (DoFileSave(&error))
        return true;
    const QString reason =
        error.isEmpty() ? QCoreApplication::translate("CPelmoraDoc", "The save was cancelled.") : error;
    const int answer = msgbox::Show(
        QCoreApplication::translate("CPelmoraDoc", "Your contacts could not be saved to %1:\n%2\n\n"
                                    "Close without saving? Your changes will be lost.")
            .arg(GetPathName(), reason),
        msgbox::MB_YESNO | msgbox::MB_ICONWARNING | msgbox::MB_DEFBUTTON2);
    return answer == msgbox::IDYES;
}
