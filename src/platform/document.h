#pragma once
// Document: a file-backed document with a path, a modified flag and its views;
// opens by reading the whole file and serialising from it, saves through a
// temporary file that replaces the old one only when completely written.

#include "platform/commandrouting.h"

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class View;
class QWidget;

class Document : public CommandTarget {
public:
    Document() = default;
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const QString& GetPathName() const { return m_strPathName; }
    void SetPathName(const QString& path) { m_strPathName = path; }
    bool IsModified() const { return m_bModified; }
    // Setting the flag is a change to the document: the change listener hears of
    // it. A bulk change (an import) asks for it to be kept on disk at once.
    enum class Change { Ordinary, Bulk };
    void SetModifiedFlag(bool modified = true, Change change = Change::Ordinary);
    // Told of every change; one listener (the automatic save).
    using ChangeListener = std::function<void(Change)>;
    void SetChangeListener(ChangeListener listener) { m_changeListener = std::move(listener); }

    // Reads path and serialises from its bytes (a zero-length file is not serialised,
    // the contents are only emptied). False when the file cannot be read or is no
    // regular file; error then says why, and the document is as it was.
    virtual bool OnOpenDocument(const QString& path, QString* error = nullptr);
    // Serialises into a buffer and writes it to path through a temporary file. On
    // failure (error says why) the modified flag is set: the contents are not
    // known to be stored anywhere.
    virtual bool OnSaveDocument(const QString& path, QString* error = nullptr);

    // Writes the content to a new file at path (as a save would) without making it
    // the document's path or touching the modified flag.
    bool WriteCopy(const QString& path, QString* error = nullptr) const;

    // Whether a save to the current path can go ahead without asking for a name:
    // the path names an existing file with a write permission bit.
    bool CanSaveInPlace() const;

    // Save to the current path; when that file is read-only or gone, ask for a
    // name with the save-as dialog instead. False when nothing was saved (the
    // dialog was cancelled, or writing failed: error then says why).
    bool DoFileSave(QString* error = nullptr);

    // Whether the document may be closed; saves first when it is modified.
    virtual bool SaveModified();

    // Views.
    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& Views() const { return m_views; }
    void UpdateAllViews(View* sender, long hint = 0);

    // The window that owns the document's dialogs (the main frame).
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }
    QWidget* DialogParent() const { return m_dialogParent; }

protected:
    // Reads the document's content from the bytes of its file, or writes it.
    virtual void LoadContent(std::string_view bytes) = 0;
    virtual void StoreContent(std::string& bytes) const = 0;
    // Empties the content before a file is opened (a zero-length file is read as nothing).
    virtual void DeleteContents() {}
    // Called before a save writes over path; false (error says why) stops the save.
    virtual bool OnBeforeOverwrite(const QString& path, QString* error)
    {
        (void)path;
        (void)error;
        return true;
    }

private:
    QString m_strPathName;
    bool m_bModified = false;
    ChangeListener m_changeListener;
    std::vector<View*> m_views;
    QWidget* m_dialogParent = nullptr;
};

// View: shows a document; told to update when the document changes.
class View {
public:
    virtual ~View() = default;

    Document* GetDocument() const { return m_pDocument; }
    void SetDocument(Document* document) { m_pDocument = document; }

    // After the document was opened; the default calls OnUpdate(nullptr, 0).
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    virtual void OnUpdate(View* sender, long hint) = 0;

private:
    Document* m_pDocument = nullptr;
};
