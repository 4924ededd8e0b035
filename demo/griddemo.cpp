// A small owner of the grid list control, to look at it and try it by hand:
// a few hundred rows, coloured cells, a preview band (F2), grouping by city (F3),
// cells edited in place (Name and E-mail in an edit box, City from a drop list,
// Notes in an editable combo) and a layout saved under "GfxLists\GridDemo" when
// the window closes.

#include "demo/griddemo.h"
#include "gridlist/gridcategoryset.h"
#include "gridlist/gridcolumnset.h"
#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridlistctrl.h"
#include "platform/profilestore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <vector>

namespace {

constexpr int kRows = 300;
const QString kListName = QStringLiteral("GridDemo");
const std::array<const char*, 6> kColumns = {"", "Name", "E-mail", "Phone", "City", "Notes"};
// The in-place editor of each column (0: none).
constexpr std::array<std::uint32_t, 6> kEditors = {0, GCF_EDIT, GCF_EDIT, 0, GCF_DROPLIST, GCF_DROPDOWN};
constexpr int kCities = 17;
const std::array<const char*, 4> kNoteChoices = {"call back", "met at the fair", "supplier", "old friend"};

// The texts of one row, kept by the owner: edits go here, so they follow the
// row through sorting and scrolling.
struct DemoRow {
    QString name, email, city, notes;
};

class DemoWindow final : public QWidget, private ListCtrlOwner {
    Q_DISABLE_COPY_MOVE(DemoWindow)
public:
    DemoWindow()
    {
        setWindowTitle(QStringLiteral("Grid demo"));
        resize(720, 480);
        m_grid = new CGridListCtrl(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(m_grid);
        m_grid->SetOwner(this);
        m_grid->InitHeaderAndTip();
        m_grid->ModifyGridStyle(0, GLS_RETURNEDIT | GLS_CELLTIPS | GLS_MULTIEDIT);
        m_rows.resize(kRows);
        for (int n = 1; n <= kRows; ++n) {
            DemoRow& row = m_rows[static_cast<std::size_t>(n - 1)];
            row.name = QStringLiteral("Person %1").arg(n);
            row.email = n % 4 ? QStringLiteral("person%1@example.org").arg(n) : QString();
            row.city = QStringLiteral("City %1").arg(n % kCities);
            row.notes = QStringLiteral("note %1").arg(n);
        }

        CGridColumnSet* set = m_grid->CreateColumnSet();
        const int widths[] = {28, 120, 170, 110, 110, 200};
        for (int id = 0; id < static_cast<int>(kColumns.size()); ++id) {
            const QString label = QString::fromLatin1(kColumns[static_cast<std::size_t>(id)]);
            const std::uint32_t flags =
                id == 0 ? (GCF_NOSORTARROW | GCF_FIXEDWIDTH) : GCF_SORTABLE | kEditors[static_cast<std::size_t>(id)];
            set->AddColumn(id, &label, nullptr, id == 3 ? 1 : 0, widths[id], flags);
        }
        const int shown[] = {0, 1, 2, 3, 4, 5};
        set->SetShownColumns(6, shown);
        set->Load(kListName);
        m_grid->ApplyColumnSet();
        m_grid->ReserveItems(kRows);
        for (int i = 1; i <= kRows; ++i)
            m_grid->InsertItemWithData(i - 1, static_cast<std::uint32_t>(i));
        m_grid->m_pfnCellInfo = [this](GRIDCELLREQUEST& r) { return OnCellRequest(r); };
        m_grid->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_grid->SetCursorColumn(1);
        m_grid->m_pfnCategorize = [this](CGridCategorySet& set, std::uint32_t& item) { FileByCity(set, item); };
        m_grid->setFocus();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_grid->CloseCellEditor();  // an open edit is kept, not lost
        if (CGridColumnSet* set = m_grid->GetColumnSet()) {
            set->UpdateFromList(*m_grid);
            set->Save(kListName);
        }
        QWidget::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F3) {
            m_grid->EnableCategories(m_grid->GetCategorySet() == nullptr);
            return;
        }
        if (event->key() != Qt::Key_F2)
            return QWidget::keyPressEvent(event);
        m_grid->SetPreviewHeight(m_grid->GetPreviewHeight() > 0 ? 0 : 30);
        m_grid->RecalcRowHeights();
    }

private:
    void OnListGetDispInfo(ListCtrl& list, DispInfo& info) override
    {
        const int id = m_grid->GetColumnId(info.iSubItem);
        const int n = static_cast<int>(info.lParam);
        (void)list;
        if (id == 0)
            info.text = QString::number(info.iItem + 1);
        else if (id == 3)
            info.text = QStringLiteral("+39 02 %1").arg(1000 + n * 37 % 9000);
        else if (QString* text = RowText(info.lParam, id))
            info.text = *text;
    }
    // The owner's text of row data dwData in column id, null for a column it does not keep.
    QString* RowText(std::uint32_t dwData, int id)
    {
        if (dwData < 1 || dwData > m_rows.size())
            return nullptr;
        DemoRow& row = m_rows[dwData - 1];
        switch (id) {
        case 1: return &row.name;
        case 2: return &row.email;
        case 4: return &row.city;
        case 5: return &row.notes;
        default: return nullptr;
        }
    }
    // Grouping by city (as edited): one category per city, in the order the
    // cities first occur.
    void FileByCity(CGridCategorySet& set, std::uint32_t item)
    {
        const QString* text = RowText(item, 4);
        const QString city = text ? *text : QString();
        int k = set.FindCategoryByName(city);
        if (k < 0)
            k = set.AddCategory(city);
        set.GetCategory(k).Add(item);
    }
    int OnCellRequest(GRIDCELLREQUEST& r)
    {
        if (r.nKind == GCR_CELLFORMAT) {
            if (r.nColumnId == 2) {
                r.nFlags = GCF_USE_COLOR;
                r.crText = QColor(0, 0, 255);
            } else if (r.nColumnId == 3) {
                r.nFlags = GCF_USE_COLOR | GCF_FONT_BOLD;
                r.crText = QColor(0, 150, 150);
            }
            return 1;
        }
        if (r.nKind == GCR_COMBOITEMS && r.pItems) {
            if (r.nColumnId == 4) {
                // Deliberately not in sorted order: the drop list sorts them itself.
                for (int i = 0; i < kCities; ++i)
                    r.pItems->append(QStringLiteral("City %1").arg(i * 7 % kCities));
                return 1;
            }
            if (r.nColumnId == 5) {
                for (const char* choice : kNoteChoices)
                    r.pItems->append(QString::fromLatin1(choice));
                return 1;
            }
            return 0;
        }
        if (r.nKind == GCR_STORETEXT) {
            if (QString* text = RowText(r.dwItemData, r.nColumnId))
                *text = r.strText;
            return 0;  // the list shows the owner's text again, now the edited one
        }
        if (r.nKind == GCR_PREVIEW && r.pDC) {
            const QColor old = r.pDC->SetTextColor(QColor(0, 0, 255));
            Rect area = r.rcArea;
            area.DeflateRect(24, 1);
            r.pDC->DrawText(PreviewText(r.dwItemData), area, DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
            r.pDC->SetTextColor(old);
            return 1;
        }
        if (r.nKind == GCR_PREVIEWTEXT) {
            r.strText = PreviewText(r.dwItemData);
            return 1;
        }
        return 0;
    }

    static QString PreviewText(std::uint32_t item)
    {
        return QStringLiteral("Notes of person %1: the preview band shows a longer text, broken at "
                              "word boundaries and ended with an ellipsis when it does not fit.")
            .arg(item);
    }

    CGridListCtrl* m_grid = nullptr;
    std::vector<DemoRow> m_rows;
};

} // namespace

std::unique_ptr<QWidget> CreateGridDemoWindow()
{
    return std::make_unique<DemoWindow>();
}
