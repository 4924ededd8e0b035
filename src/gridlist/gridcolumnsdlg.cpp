/*
 * Lets the user choose which columns are shown and in what order, using two lists whose entries
 * carry column identifiers. The first show fills both lists from the column set; after that the
 * buttons and double clicks only move entries between or within them. The set is not changed until
 * OnOK reads the shown list from top to bottom and passes the identifiers on. OK starts disabled
 * and is enabled by the add, remove and move handlers. DisplayName and GridDialogUnitsToPixels
 * also serve the column format dialog.
 */
#include "gridlist/gridcolumnsdlg.h"

#include "gridlist/gridcolumnset.h"
#include "platform/messagebox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

// A list-box entry: its text and its number (the column identifier).
class NumberedEntry final : public QListWidgetItem {
public:
    // The identifier travels with the entry when it moves between the lists, so positions never
    // have to be mapped back to columns.
    NumberedEntry(const QString& text, int nNumber) : QListWidgetItem(text) { setData(Qt::UserRole, nNumber); }
    // Sorted lists order their entries alphabetically, without regard to case.
    bool operator<(const QListWidgetItem& other) const override
    {
        // QListWidget sorts through this operator, so it decides the place of an entry added to a
        // list with sorting enabled.
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

int EntryNumber(const QListWidgetItem* item) { return item->data(Qt::UserRole).toInt(); }

// The rows come in the order of selectedItems, which need not be ascending; a caller that depends
// on the order has to sort them.
std::vector<int> SelectedRows(const QListWidget& list)
{
    std::vector<int> rows;
    for (const QListWidgetItem* item : list.selectedItems())
        rows.push_back(list.row(item));
    return rows;
}

// Moves the selected entries of from to the end of to, the lowest position last.
void MoveSelectedEntries(QListWidget& from, QListWidget& to)
{
    std::vector<int> rows = SelectedRows(from);
    // Taking the highest row first keeps the remaining row numbers valid. With rows 1 and 3
    // selected, 3 is taken and appended, then 1. A sorted target list places them by name instead.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows)
        to.addItem(from.takeItem(row));
}

void SetEnabledIfChanged(QPushButton& button, bool bEnable)
{
    if (button.isEnabled() != bEnable)
        button.setEnabled(bEnable);
}

QPushButton* NewButton(QWidget& parent, const QString& text, int nId, QSize size)
{
    auto* button = new QPushButton(text, &parent);
    button->setObjectName(QString::number(nId));
    button->setFixedSize(size);
    return button;
}

} // namespace

QSize GridDialogUnitsToPixels(const QWidget& w, int cxDlu, int cyDlu)
{
    // Dialog base units of the font: the average width of the Latin letters and
    // the line height; a dialog unit is a quarter of the one, an eighth of the other.
    const QFontMetrics metrics(w.font());
    // The average of the 52 letters, rounded to the nearest pixel: a width of 364 gives 364 / 26 =
    // 14, and (14 + 1) / 2 = 7.
    const int baseX = (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    const int baseY = metrics.height();
    // Multiplied before dividing, to lose less to rounding. With base units 7 and 16, a 45 by 14
    // button becomes 78 by 28 pixels.
    return {cxDlu * baseX / 4, cyDlu * baseY / 8};
}

CGridColumnsDlg::CGridColumnsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(tr("Customize columns"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    CreateControls();
}

CGridColumnsDlg::~CGridColumnsDlg() = default;

// An image column goes by its description if it has one, any other by its text. An empty result
// means there is nothing to list, and the callers that fill lists skip such a column.
QString CGridColumnsDlg::DisplayName(const CGridColumnSet& set, int nIndex)
{
    const GRIDCOLUMNDEF& def = set.GetDef(nIndex);
    if ((def.dwData & GCF_IMAGE) && def.pszDescr)
        return *def.pszDescr;
    return def.pszText.value_or(QString());
}

void CGridColumnsDlg::CreateControls()
{
    const auto dlu = [this](int cx, int cy) { return GridDialogUnitsToPixels(*this, cx, cy); };

    // Created in the tab order of the dialog.
    m_btnOk = NewButton(*this, tr("OK"), IDOK, dlu(56, 14));
    m_btnOk->setDefault(true);
    m_btnCancel = NewButton(*this, tr("Cancel"), IDCANCEL, dlu(56, 14));
    auto* freeLabel = new QLabel(tr("&Free columns:"), this);
    m_wndFree = new QListWidget(this);
    m_wndFree->setObjectName(QString::number(IDC_FREE));
    // Only the free list is sorted. The shown list has to keep its rows as they are inserted,
    // because their order is the column order.
    m_wndFree->setSortingEnabled(true);
    auto* shownLabel = new QLabel(tr("&Shown columns and order:"), this);
    m_wndShown = new QListWidget(this);
    m_wndShown->setObjectName(QString::number(IDC_SHOWN));
    m_btnAdd = NewButton(*this, tr("&Add ->"), IDC_ADD, dlu(45, 14));
    m_btnRemove = NewButton(*this, tr("<- &Remove"), IDC_REMOVE, dlu(45, 14));
    m_btnUp = NewButton(*this, tr("Move &Up"), IDC_MOVE_UP, dlu(45, 14));
    m_btnDown = NewButton(*this, tr("Move &Down"), IDC_MOVE_DOWN, dlu(45, 14));

    freeLabel->setBuddy(m_wndFree);
    shownLabel->setBuddy(m_wndShown);
    for (QListWidget* list : {m_wndFree, m_wndShown}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setFixedWidth(dlu(list == m_wndFree ? 90 : 95, 0).width());
        list->setMinimumHeight(dlu(0, 130).height());
    }
    // Nothing is selected or changed yet. Cancel is left out so that the dialog can be closed at
    // once.
    for (QPushButton* button : {m_btnOk, m_btnAdd, m_btnRemove, m_btnUp, m_btnDown})
        button->setEnabled(false);

    auto* moveButtons = new QVBoxLayout;
    moveButtons->setSpacing(dlu(0, 6).height());
    moveButtons->addWidget(m_btnAdd);
    moveButtons->addWidget(m_btnRemove);
    moveButtons->addStretch(1);
    auto* orderButtons = new QHBoxLayout;
    orderButtons->setSpacing(dlu(5, 0).width());
    orderButtons->addWidget(m_btnUp);
    orderButtons->addWidget(m_btnDown);
    orderButtons->addStretch(1);
    auto* dialogButtons = new QVBoxLayout;
    dialogButtons->setSpacing(dlu(0, 3).height());
    dialogButtons->addWidget(m_btnOk);
    dialogButtons->addWidget(m_btnCancel);
    dialogButtons->addStretch(1);

    auto* layout = new QGridLayout(this);
    const QSize margin = dlu(5, 5);
    layout->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    layout->setHorizontalSpacing(dlu(5, 0).width());
    layout->setVerticalSpacing(dlu(0, 2).height());
    layout->addWidget(freeLabel, 0, 0);
    layout->addWidget(shownLabel, 0, 2);
    layout->addWidget(m_wndFree, 1, 0);
    layout->addLayout(moveButtons, 1, 1);
    layout->addWidget(m_wndShown, 1, 2);
    layout->addLayout(dialogButtons, 1, 3);
    layout->addLayout(orderButtons, 2, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_btnOk, m_btnCancel);
    setTabOrder(m_btnCancel, m_wndFree);
    setTabOrder(m_wndFree, m_wndShown);
    setTabOrder(m_wndShown, m_btnAdd);
    setTabOrder(m_btnAdd, m_btnRemove);
    setTabOrder(m_btnRemove, m_btnUp);
    setTabOrder(m_btnUp, m_btnDown);

    connect(m_wndFree, &QListWidget::itemSelectionChanged, this, &CGridColumnsDlg::OnFreeSelChange);
    connect(m_wndShown, &QListWidget::itemSelectionChanged, this, &CGridColumnsDlg::OnShownSelChange);
    // A double click selects its entry first, so the handlers can work on the selection just as
    // for the buttons.
    connect(m_wndFree, &QListWidget::itemDoubleClicked, this, &CGridColumnsDlg::OnAdd);
    connect(m_wndShown, &QListWidget::itemDoubleClicked, this, &CGridColumnsDlg::OnRemove);
    connect(m_btnAdd, &QPushButton::clicked, this, &CGridColumnsDlg::OnAdd);
    connect(m_btnRemove, &QPushButton::clicked, this, &CGridColumnsDlg::OnRemove);
    connect(m_btnUp, &QPushButton::clicked, this, &CGridColumnsDlg::OnMoveUp);
    connect(m_btnDown, &QPushButton::clicked, this, &CGridColumnsDlg::OnMoveDown);
    connect(m_btnOk, &QPushButton::clicked, this, &CGridColumnsDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CGridColumnsDlg::showEvent(QShowEvent* event)
{
    // Filling the lists on a second show would add every column again and discard the user's
    // arrangement.
    if (!m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CGridColumnsDlg::OnInitDialog()
{
    if (!m_pColumnSet)
        return;
    const CGridColumnSet& set = *m_pColumnSet;
    for (int i = 0; i < set.GetDefCount(); ++i) {
        const QString name = DisplayName(set, i);
        // The free list takes named columns that are not shown. Sorting places each one, so the
        // order of the definitions does not matter here.
        if (!name.isEmpty() && !set.IsShown(set.GetDef(i).nId))
            m_wndFree->addItem(new NumberedEntry(name, set.GetDef(i).nId));
    }
    // Walks the shown identifiers rather than the definitions, so the rows appear in the present
    // column order.
    for (int nId : set.Shown()) {
        const int def = set.FindColumn(nId);
        if (def < 0)
            continue;
        const QString name = DisplayName(set, def);
        if (!name.isEmpty())
            m_wndShown->addItem(new NumberedEntry(name, nId));
    }
}

void CGridColumnsDlg::OnFreeSelChange()
{
    SetEnabledIfChanged(*m_btnAdd, m_wndFree->count() > 0 && !m_wndFree->selectedItems().isEmpty());
}

void CGridColumnsDlg::OnShownSelChange()
{
    const std::vector<int> rows = SelectedRows(*m_wndShown);
    // Moving up or down needs exactly one entry and room in that direction: of five rows, row 0
    // cannot go up and row 4 cannot go down.
    const bool bSingle = rows.size() == 1;
    SetEnabledIfChanged(*m_btnRemove, !rows.empty());
    SetEnabledIfChanged(*m_btnDown, bSingle && rows.front() < m_wndShown->count() - 1);
    SetEnabledIfChanged(*m_btnUp, bSingle && rows.front() > 0);
}

void CGridColumnsDlg::OnAdd()
{
    MoveSelectedEntries(*m_wndFree, *m_wndShown);
    m_btnOk->setEnabled(true);
    // Evaluated again after the move, so that Add goes grey once no free entry is selected.
    OnFreeSelChange();
}

void CGridColumnsDlg::OnRemove()
{
    MoveSelectedEntries(*m_wndShown, *m_wndFree);
    m_btnOk->setEnabled(true);
    OnShownSelChange();
}

void CGridColumnsDlg::OnMoveUp() { MoveShownEntry(-1); }

void CGridColumnsDlg::OnMoveDown() { MoveShownEntry(+1); }

void CGridColumnsDlg::MoveShownEntry(int nDelta)
{
    // The entry moved is the one selected, even when the keyboard caret sits elsewhere.
    const std::vector<int> rows = SelectedRows(*m_wndShown);
    if (rows.size() != 1)
        return;
    m_btnOk->setEnabled(true);
    const int from = rows.front();
    const int to = from + nDelta;
    // The buttons are disabled at the ends of the list, but the target row is checked here as
    // well, before the entry is taken out.
    if (to < 0 || to >= m_wndShown->count())
        return;
    // The target row counts in the list without the entry. In A, B, C, moving A from 0 to 1 leaves
    // B, C and inserts at 1, giving B, A, C. Between the two calls the list does not own the
    // entry.
    QListWidgetItem* item = m_wndShown->takeItem(from);
    m_wndShown->insertItem(to, item);
    // Taking the entry out lost its selection. Selecting it alone again lets the same button move
    // it further.
    m_wndShown->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    OnShownSelChange();
}

void CGridColumnsDlg::OnOK()
{
    // Counts the listed entries, not the leading identifier 0 added below, so an empty list keeps
    // the dialog open.
    if (m_wndShown->count() == 0) {
        msgbox::Show(tr("E' necessario inserire almeno una colonna .."), msgbox::MB_OK);
        return;
    }
    // Identifier 0 (the owner's unlisted first column) always leads; a listed
    // column 0 is not added a second time.
    std::vector<int> shown{0};
    // The rows are read from top to bottom: identifiers 3, 0, 5 give 0, 3, 5.
    for (int row = 0; row < m_wndShown->count(); ++row) {
        const int nId = EntryNumber(m_wndShown->item(row));
        if (nId != 0)
            shown.push_back(nId);
    }
    if (m_pColumnSet)
        m_pColumnSet->SetShownColumns(static_cast<int>(shown.size()), shown.data());
    accept();
}
