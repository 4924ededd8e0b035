/*
 * Shows Qt's open, save-as and folder dialogs and gives back the one path chosen. The public
 * functions only fill in a request and hand it to Run, which asks the test hook when one is set
 * and otherwise runs a modal QFileDialog. The hook is shared by the whole program and stays in
 * force until an empty one replaces it.
 */
#include "platform/filedialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QStringList>

namespace filedialog {
namespace {

Hook& TestHook()
{
    static Hook hook;
    return hook;
}

std::optional<QString> Run(QWidget* parent, const Request& request)
{
    // The hook gets the request as it stands, with the filter not yet converted, and has to write
    // *optionChecked itself.
    if (TestHook())
        return TestHook()(request);
    QFileDialog dialog(parent);
    // A folder request returns from this branch, so its filter, suffix, option and save flag are
    // ignored.
    if (request.folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (!request.initialPath.isEmpty())
            dialog.setDirectory(request.initialPath);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.filter.isEmpty())
        dialog.setNameFilter(ToQtFilter(request.filter));
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialPath.isEmpty())
        dialog.selectFile(request.initialPath);
    QCheckBox* option = nullptr;
    if (!request.option.isEmpty() && request.optionChecked != nullptr) {
        // A native dialog takes no widgets of ours; Qt's own one has a grid layout.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Without a grid layout the box is left out, option stays null and *optionChecked keeps
        // its value.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            option = new QCheckBox(request.option, &dialog);
            option->setChecked(*request.optionChecked);
            // Rows count from 0, so rowCount() names a new row below the last one.
            grid->addWidget(option, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Reached only after a path was accepted; cancelling leaves the caller's flag as it was.
    if (option != nullptr)
        *request.optionChecked = option->isChecked();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void SetTestHook(Hook hook) { TestHook() = std::move(hook); }

QString ToQtFilter(const QString& filter)
{
    // Pairs of "description|pattern" separated by '|'; Qt shows the descriptions,
    // which already name their patterns.
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // "A (*.a)|*.a|B (*.b)|*.b||" splits into four parts, as the empty ones are skipped; i takes 0
    // and 2, giving "A (*.a);;B (*.b)". A last description without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i].trimmed();
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> GetOpenFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix)
{
    return Run(parent, Request{false, filter, defaultSuffix, {}, {}, nullptr, false});
}

std::optional<QString> GetSaveFileName(QWidget* parent, const QString& initialPath)
{
    return Run(parent, Request{true, {}, {}, initialPath, {}, nullptr, false});
}

std::optional<QString> GetSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                                       const QString& option, bool* optionChecked)
{
    return Run(parent, Request{true, filter, defaultSuffix, {}, option, optionChecked, false});
}

std::optional<QString> GetExistingFolder(QWidget* parent, const QString& initialPath)
{
    Request request;
    request.initialPath = initialPath;
    request.folder = true;
    return Run(parent, request);
}

} // namespace filedialog
