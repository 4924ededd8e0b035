/*
 * Shows one table row for each column of an import file and turns the user's choices into a list
 * of field numbers. The item in the field column holds the choice twice: as a number under
 * kFieldRole, which is what Mapping reads, and as the text on display. The constructor, the
 * delegate and SetField therefore write both together. Ask wraps the whole run, from building the
 * dialog to reading the mapping.
 */
#include "view/importcolumnsdlg.h"

#include "model/csvlayout.h"
#include "platform/textcodec.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The number has a role of its own, so the mapping never depends on the translated text in the
// cell.
constexpr int kFieldRole = Qt::UserRole;

// The field column is edited with a drop-down made only while it is open, so a
// file of thousands of columns does not make thousands of widgets.
class FieldDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("fieldChoice"));
        // A screen reader says which column the choice is for.
        const QString column = index.siblingAtColumn(CImportColumnsDlg::kNameColumn).data().toString();
        combo->setAccessibleName(CImportColumnsDlg::tr("Field for %1").arg(column));
        // Entry 0 is Skip and entry n is field n; the number is also kept as the entry's data,
        // which is what the other two methods use.
        for (int field = 0; field <= CPerson::kFieldCount; ++field)
            combo->addItem(CImportColumnsDlg::ChoiceText(field), field);
        // A choice is taken at once, not only when the editor loses the focus.
        QObject::connect(combo, &QComboBox::activated, combo, [this, combo] {
            // The cast is needed because createEditor is const and the commitData signal is not.
            // The activated signal comes only from a choice by the user, so setEditorData can set
            // the index without causing a commit.
            emit const_cast<FieldDelegate*>(this)->commitData(combo);
        });
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // findData gives -1 for a number that has no entry; the drop-down then shows Skip instead
        // of standing empty.
        combo->setCurrentIndex(std::max(0, combo->findData(index.data(kFieldRole))));
    }
    // Writes the number and its text together, so that the cell agrees with the mapping once the
    // editor is closed.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const int field = static_cast<QComboBox*>(editor)->currentData().toInt();
        model->setData(index, field, kFieldRole);
        model->setData(index, CImportColumnsDlg::ChoiceText(field), Qt::DisplayRole);
    }
};

QString Display(const std::string& bytes) { return textcodec::ToDisplay(bytes); }

} // namespace

// A number outside 1 to kFieldCount reads as Skip, so callers may pass 0 or an unknown number
// without a check.
QString CImportColumnsDlg::ChoiceText(int field)
{
    if (field < 1 || field > CPerson::kFieldCount)
        return tr("Skip");
    // The notes have no list column; every other field is named as its column is.
    if (field == CPerson::Notes)
        return tr("Notes");
    // The title is copied to a std::string because translate needs a terminated string, which a
    // string_view does not promise. The "Columns" context is the one the contact list uses for its
    // headings, so both show the same words.
    const std::string_view title = CsvLayout::FieldTitle(field);
    return QCoreApplication::translate("Columns", std::string(title).c_str());
}

CImportColumnsDlg::CImportColumnsDlg(QWidget* parent, const std::vector<CsvImporter::Column>& columns,
                                     const std::vector<int>& preset)
    : QDialog(parent), m_table(new QTableWidget(static_cast<int>(columns.size()), 3, this))
{
    setObjectName(QStringLiteral("ImportColumns"));
    setWindowTitle(tr("Import Columns"));
    auto* intro = new QLabel(tr("Pelmora does not know the columns of this file. Choose the field each column "
                                "fills, or Skip to leave it out."),
                             this);
    intro->setWordWrap(true);

    m_table->setObjectName(QStringLiteral("columns"));
    m_table->setAccessibleName(tr("Columns of the file"));
    m_table->setHorizontalHeaderLabels({tr("Column"), tr("First value"), tr("Field")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // With CurrentChanged the drop-down opens as soon as the arrow keys or Tab reach its cell. The
    // name and sample items lack the editable flag, so these triggers have no effect on them.
    m_table->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                             | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    // The table does not take ownership of a delegate; being its child is what gets this one
    // deleted.
    m_table->setItemDelegateForColumn(kFieldColumn, new FieldDelegate(m_table));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* name = new QTableWidgetItem(Display(columns[i].name));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* sample = new QTableWidgetItem(Display(columns[i].sample));
        sample->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // preset may be shorter than columns; the columns beyond its end start as skipped.
        const int field = i < preset.size() ? preset[i] : CsvLayout::kSkip;
        auto* choice = new QTableWidgetItem(ChoiceText(field));
        // An unknown number is stored as 0, to match its text: a preset of -1 shows Skip and is
        // returned as 0.
        choice->setData(kFieldRole, field >= 1 && field <= CPerson::kFieldCount ? field : 0);
        choice->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        m_table->setItem(row, kNameColumn, name);
        m_table->setItem(row, kSampleColumn, sample);
        m_table->setItem(row, kFieldColumn, choice);
    }
    m_table->horizontalHeader()->setSectionResizeMode(kSampleColumn, QHeaderView::Stretch);
    m_table->resizeColumnToContents(kNameColumn);
    m_table->setColumnWidth(kFieldColumn, 170);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(560, 400);
}

// Entry i belongs to column i as passed to the constructor, since the rows are never sorted. The
// constructor gave each row an item in the field column, so item() is not null here.
std::vector<int> CImportColumnsDlg::Mapping() const
{
    std::vector<int> fields(static_cast<std::size_t>(m_table->rowCount()));
    for (int row = 0; row < m_table->rowCount(); ++row)
        fields[static_cast<std::size_t>(row)] = m_table->item(row, kFieldColumn)->data(kFieldRole).toInt();
    return fields;
}

// A column of the file is a row of the table. A column out of range has no item and is ignored;
// field is stored unchanged, so it should be 0 to kFieldCount.
void CImportColumnsDlg::SetField(int column, int field)
{
    if (QTableWidgetItem* item = m_table->item(column, kFieldColumn)) {
        item->setData(kFieldRole, field);
        item->setText(ChoiceText(field));
    }
}

// An empty optional means Cancel or a closed window. This differs from OK with all columns
// skipped, which gives a list of zeros.
std::optional<std::vector<int>> CImportColumnsDlg::Ask(QWidget* parent, const std::vector<CsvImporter::Column>& columns,
                                                       const std::vector<int>& preset)
{
    CImportColumnsDlg dialog(parent, columns, preset);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Mapping();
}
