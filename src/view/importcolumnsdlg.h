#pragma once
// CImportColumnsDlg: "Import Columns", asked when an import file's header names too
// few known columns. Lists every column with its first value and lets the user
// choose the field it fills, or Skip.

#include "model/csvimporter.h"

#include <QDialog>
#include <optional>
#include <vector>

class QTableWidget;

class CImportColumnsDlg final : public QDialog {
    Q_OBJECT
public:
    // preset: the field (or 0, Skip) each column starts with.
    CImportColumnsDlg(QWidget* parent, const std::vector<CsvImporter::Column>& columns, const std::vector<int>& preset);
    Q_DISABLE_COPY_MOVE(CImportColumnsDlg)

    // The chosen field of each column (0: Skip).
    std::vector<int> Mapping() const;
    // Sets the field of column (what choosing it in the drop-down does).
    void SetField(int column, int field);

    // Shows the dialog; the mapping on OK, nothing on Cancel.
    static std::optional<std::vector<int>> Ask(QWidget* parent, const std::vector<CsvImporter::Column>& columns,
                                                const std::vector<int>& preset);

    // The drop-down's entries: "Skip", then the 29 fields in field order.
    static QString ChoiceText(int field);

    enum TableColumn { kNameColumn, kSampleColumn, kFieldColumn };

private:
    QTableWidget* m_table;
};
