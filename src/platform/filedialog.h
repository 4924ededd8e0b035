#pragma once
// FileDialog: the open and save-as file dialogs, with a hook through which tests
// name the file a person would have chosen.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace filedialog {

struct Request {
    bool save = false;       // save-as (true) or open (false)
    QString filter;          // "Description (*.ext)|*.ext||" as the original API wrote it
    QString defaultSuffix;   // "csv"
    QString initialPath;
    // A check box under the file list ("Selected contacts only"), when not empty;
    // its state is read from and written back to *optionChecked.
    QString option;
    bool* optionChecked = nullptr;
    // A folder is chosen, not a file (initialPath: where the dialog starts).
    bool folder = false;
};

// The chosen path, or nothing when the user cancelled.
std::optional<QString> GetOpenFileName(QWidget* parent, const QString& filter = {},
                                       const QString& defaultSuffix = {});
std::optional<QString> GetSaveFileName(QWidget* parent, const QString& initialPath = {});
// A save-as dialog with a filter, a default suffix and, when option is not empty,
// a check box of that text whose state *optionChecked holds before and after.
std::optional<QString> GetSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                                       const QString& option, bool* optionChecked);

// A dialog that chooses an existing folder, starting at initialPath.
std::optional<QString> GetExistingFolder(QWidget* parent, const QString& initialPath = {});

// While a hook is set, the dialogs ask it instead of a person.
using Hook = std::function<std::optional<QString>(const Request&)>;
void SetTestHook(Hook hook);

// "Comma Separated Values (*.csv)|*.csv||" -> "Comma Separated Values (*.csv)".
QString ToQtFilter(const QString& filter);

} // namespace filedialog
