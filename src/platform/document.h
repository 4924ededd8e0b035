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
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Reads path and serialises from its bytes (a zero-length file is not serialised).
    // False when the file cannot be read; error then says why.
    virtual bool OnOpenDocument(const QString& path, QString* error = nullptr);
    // Serialises into a buffer and writes it to path through a temporary file.
    virtual bool OnSaveDocument(const QString& path, QString* error = nullptr);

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
    // Called with the bytes about to be replaced, before a save writes over path.
    virtual void OnBeforeOverwrite(const QString& path) { (void)path; }

private:
    QString m_strPathName;
    bool m_bModified = false;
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
