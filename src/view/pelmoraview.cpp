/*
 * Shows the document's contacts in a grid list and keeps the rows in step with the collection. A
 * contact's row carries the contact's position plus one as item data, and this number, not the row
 * index, leads back to the contact, so sorting can move rows freely. Document changes arrive in
 * OnUpdate: the search filter hears of them first, and if it has rebuilt the rows itself, the view
 * leaves them alone; otherwise the view inserts, removes or renumbers rows. Text, colours, notes
 * and sort keys are fetched from the document when the grid asks for them. Menu commands are bound
 * once in the constructor, while the columns wait for the first initial update, when the document
 * is known.
 */
#include "view/pelmoraview.h"

#include "gridlist/gridcolumnset.h"
#include "model/asciitext.h"
#include "model/contactcommands.h"
#include "model/pelmoradoc.h"
#include "platform/messagebox.h"
#include "platform/syscolors.h"
#include "platform/textcodec.h"
#include "res/resource.h"
#include "view/contactactions.h"
#include "view/contactfilter.h"
#include "view/contactclipboard.h"
#include "view/contactexport.h"
#include "view/contactlistctrl.h"
#include "view/quickfindwnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QPalette>
#include <QResizeEvent>
#include <QStatusBar>
#include <algorithm>
#include <array>

namespace {

// One entry of the column table. The id doubles as the field number handed to CPerson::Field, so
// for ids from 1 up the two numberings must stay equal; id 0 has no field behind it.
struct ColumnDef {
    int id;
    const char* label;
    int width;
    std::uint32_t flags;
};

constexpr std::uint32_t kSortable = GCF_SORTABLE;
constexpr std::uint32_t kNumeric = GCF_SORTABLE | GCF_NUMERIC;

// The columns the user may show, in identifier order (0 is the row number).
constexpr std::array<ColumnDef, 29> kColumns{{
    {0, "", 20, GCF_NOSORTARROW | GCF_FIXEDWIDTH},
    {1, QT_TRANSLATE_NOOP("Columns", "First Name"), 120, kSortable}, {2, QT_TRANSLATE_NOOP("Columns", "Last Name"), 120, kSortable},
    {3, QT_TRANSLATE_NOOP("Columns", "Middle Name"), 220, kSortable}, {4, QT_TRANSLATE_NOOP("Columns", "Name"), 120, kSortable},
    {5, QT_TRANSLATE_NOOP("Columns", "Nickname"), 120, kSortable}, {6, QT_TRANSLATE_NOOP("Columns", "E-mail Address"), 120, kSortable},
    {7, QT_TRANSLATE_NOOP("Columns", "Home Street"), 220, kSortable}, {8, QT_TRANSLATE_NOOP("Columns", "Home City"), 120, kSortable},
    {9, QT_TRANSLATE_NOOP("Columns", "Home Postal Code"), 120, kSortable}, {10, QT_TRANSLATE_NOOP("Columns", "Home State"), 120, kSortable},
    {11, QT_TRANSLATE_NOOP("Columns", "Home Country"), 220, kSortable}, {12, QT_TRANSLATE_NOOP("Columns", "Home Phone"), 120, kSortable},
    {13, QT_TRANSLATE_NOOP("Columns", "Home Fax"), 120, kSortable}, {14, QT_TRANSLATE_NOOP("Columns", "Cellular"), 120, kNumeric},
    {15, QT_TRANSLATE_NOOP("Columns", "Personal Web Page"), 220, kSortable}, {16, QT_TRANSLATE_NOOP("Columns", "Business Street"), 120, kSortable},
    {17, QT_TRANSLATE_NOOP("Columns", "Business City"), 120, kSortable}, {18, QT_TRANSLATE_NOOP("Columns", "Business Postal Code"), 120, kNumeric},
    {19, QT_TRANSLATE_NOOP("Columns", "Business State"), 220, kSortable}, {20, QT_TRANSLATE_NOOP("Columns", "Business Country"), 120, kSortable},
    {21, QT_TRANSLATE_NOOP("Columns", "Business Web Page"), 120, kSortable}, {22, QT_TRANSLATE_NOOP("Columns", "Business Phone"), 120, kNumeric},
    {23, QT_TRANSLATE_NOOP("Columns", "Business Fax"), 220, kSortable}, {24, QT_TRANSLATE_NOOP("Columns", "Pager"), 120, kSortable},
    {25, QT_TRANSLATE_NOOP("Columns", "Company"), 120, kSortable}, {26, QT_TRANSLATE_NOOP("Columns", "Job Title"), 120, kSortable},
    {27, QT_TRANSLATE_NOOP("Columns", "Department"), 120, kSortable}, {28, QT_TRANSLATE_NOOP("Columns", "Office Location"), 220, kSortable},
}};

// These two values also serve as keys: CellColor compares its argument with kPhoneTeal to choose
// the adapted colour, so callers pass these constants and not colours of their own.
const QColor kLinkBlue(0, 0, 255);
const QColor kPhoneTeal(0, 150, 150);

// The link and phone colours, lightened on a dark palette so that they stay readable.
QColor ReadableCellColor(const QColor& color)
{
    return ReadableOn(color, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
}

// The two colours for the palette in use, worked out once per palette rather
// than for every cell drawn.
const QColor& CellColor(const QColor& specified)
{
    static QPalette palette;
    static QColor link, phone;
    // A default-constructed palette could equal the application's, so the comparison alone might
    // skip the first computation and leave both colours unset. The flag forces that first pass.
    static bool known = false;
    if (!known || QApplication::palette() != palette) {
        palette = QApplication::palette();
        link = ReadableCellColor(kLinkBlue);
        phone = ReadableCellColor(kPhoneTeal);
        known = true;
    }
    // Anything other than kPhoneTeal gets the link colour. The reference points to a static that
    // is overwritten when the palette changes, so a caller that wants to keep the colour copies
    // it.
    return specified == kPhoneTeal ? phone : link;
}

bool IsLinkColumn(int id) { return id == CPerson::Email || id == CPerson::PersonalWebPage || id == CPerson::BusinessWebPage; }
bool IsPhoneColumn(int id) { return id == CPerson::HomePhone || id == CPerson::BusinessPhone; }

// Guards the calls to CPerson::Field: column 0, the row number, and ids above kFieldCount are
// turned away.
bool IsFieldColumn(int columnId) { return columnId >= 1 && columnId <= CPerson::kFieldCount; }

// The bytes a field column shows: the field, or the first line of a street.
std::string_view CellBytes(const CPerson& person, int columnId)
{
    std::string_view field = person.Field(columnId);
    if (columnId == CPerson::HomeStreet || columnId == CPerson::BusinessStreet)
        field = field.substr(0, field.find('\r'));
    return field;
}

// The text of a cell: the field, the first line of a street, or the row number.
QString CellText(const CPerson& person, int columnId, int row, std::uint32_t itemData)
{
    // The number comes from the row's place in the list, not from the contact, so the column still
    // counts 1, 2, 3 after a sort.
    if (columnId == 0)
        return QString::number(row + 1);
    // A column that is neither the row number nor a field shows its item data and id: item data 5
    // in column 40 gives "5, 40".
    if (!IsFieldColumn(columnId))
        return QStringLiteral("%1, %2").arg(itemData).arg(columnId);
    return textcodec::ToDisplay(CellBytes(person, columnId));
}

} // namespace

// The filter keeps a reference to the list, so the list has to exist before the filter is made.
// The list is a child widget and is deleted by Qt together with the view.
CPelmoraView::CPelmoraView(QWidget* parent)
    : QWidget(parent), m_fontCells(QStringLiteral("Times New Roman"), 9), m_wndList(new CContactListCtrl(this)),
      m_filter(std::make_unique<CContactFilter>(*m_wndList))
{
    setObjectName(QString::number(IDD_PELMORA_FORM));
    m_wndList->SetOwner(this);
    m_wndList->setAccessibleName(tr("Contacts"));
    BindCommands();
    connect(m_wndList, &CContactListCtrl::contactEdited, this,
            [this](std::size_t position) { m_filter->OnContactChanged(position); });
}

// Saving works here because the child list is still alive: QWidget deletes its children only after
// this body has run and the view's own members are gone.
CPelmoraView::~CPelmoraView() { SaveLayout(); }

CPelmoraDoc* CPelmoraView::GetDocument() const { return static_cast<CPelmoraDoc*>(View::GetDocument()); }

void CPelmoraView::OnInitialUpdate()
{
    // The columns come first, so that the rows (added by the base's update) are
    // not walked again for every column inserted.
    if (m_bFirstInitialUpdate)
        SetUpList();
    View::OnInitialUpdate();
    // The base update has filled the rows by now. The filter is told last, so that an active
    // search replaces those rows with its matches in the new collection.
    m_filter->OnCollectionReplaced();
    ReportSearchStatus();
}

// Runs once, from the first OnInitialUpdate. The column set is filled with the defaults first,
// then overlaid with the stored layout, and only then applied to the list, so the header is built
// from the final layout.
void CPelmoraView::SetUpList()
{
    m_bFirstInitialUpdate = false;

    m_wndList->m_pDoc = GetDocument();
    CGridColumnSet* columns = m_wndList->CreateColumnSet();
    std::array<int, kColumns.size()> shown{};
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        // The default labels in the user's language; a stored layout keeps its own.
        const QString label = QCoreApplication::translate("Columns", kColumns[i].label);
        columns->AddColumn(kColumns[i].id, &label, nullptr, 0, kColumns[i].width, kColumns[i].flags, -1, nullptr);
        shown[i] = kColumns[i].id;
    }
    // The default selection, every column in table order, is set before Load so that a stored
    // layout can replace it; after Load it would undo the user's choice.
    columns->SetShownColumns(static_cast<int>(shown.size()), shown.data());
    columns->Load(QString::fromLatin1(kListName));

    m_wndList->InitHeaderAndTip();
    m_wndList->ModifyGridStyle(0, GLS_EXTENDROWS | GLS_VGRIDLINES | GLS_HGRIDLINES | GLS_SORTABLE);
    m_wndList->ApplyColumnSet();
    m_wndList->ReserveItems(100);
    m_wndList->SetRowHeight(kRowHeight, false);
    // From here on the grid calls OnGridCellRequest directly. The lambda captures the view, which
    // outlives the list because it is the list's parent.
    m_wndList->m_pfnCellInfo = [this](GRIDCELLREQUEST& request) { return OnGridCellRequest(request); };
}

// Handles two kinds of update. With the contacts-changed hint the document's last change says
// exactly what happened and rows are adjusted one by one; with any other hint the row count is
// compared with the contact count and the difference is made up.
void CPelmoraView::OnUpdate(View*, long hint)
{
    if (hint == CPelmoraDoc::kHintContactsChanged) {
        OnContactsChanged(GetDocument()->LastChange());
        FitRowNumberColumn();
        return;
    }
    // The filter is told even when no search is running, because its index covers the whole
    // collection. During a search it maintains the rows, and the count-based code below would add
    // contacts that do not match.
    m_filter->OnCollectionUpdated();
    if (m_filter->IsActive()) {
        ReportSearchStatus();
        return;
    }
    const int contacts = static_cast<int>(GetDocument()->m_arrPersons.size());
    // Fewer contacts than rows means that the rows belong to an older collection. After clearing,
    // the item count is 0 and the next call inserts a row for every contact.
    if (contacts < m_wndList->GetItemCount())
        m_wndList->DeleteAllItems();
    // New contacts get rows at the end, whatever the current order of the rows.
    InsertRows(m_wndList->GetItemCount(), contacts - m_wndList->GetItemCount());
    FitRowNumberColumn();
    m_wndList->viewport()->update();
}

// Widens the row number column when the highest number no longer fits and never narrows it, so a
// wider setting by the user stays. The column is looked up by id because the user may have moved
// it. With no rows the loop does not start, which also keeps rows - 1 from being negative.
void CPelmoraView::FitRowNumberColumn()
{
    const int rows = m_wndList->GetItemCount();
    for (int position = 0; rows > 0 && position < m_wndList->GetColumnCount(); ++position) {
        if (m_wndList->GetColumnId(position) != 0)
            continue;
        // The first column's text sits 2 pixels inside each side, and is never cut.
        const QFont font = m_wndList->CellFont(rows - 1, position);
        // The last row has the most digits, so measuring it covers the others. With 1000 rows
        // "1000" is measured and 6 pixels are added: 2 on each side and 2 to spare.
        const int needed = QFontMetrics(font).horizontalAdvance(QString::number(rows)) + 2 * 2 + 2;
        if (m_wndList->GetColumnWidth(position) < needed)
            m_wndList->SetColumnWidth(position, needed);
    }
}

void CPelmoraView::InsertRows(int from, int count)
{
    // Contact numbers start at 1, so from is both the count already present and the last number in
    // use: from 3 and count 2 give item data 4 and 5. A count of zero or less adds nothing.
    for (int i = from + 1; i <= from + count; ++i)
        m_wndList->InsertItemWithData(i, static_cast<std::uint32_t>(i));
}

// Passes a change on to the filter and tells whether the filter has already put the rows right.
// The filter must be called even when inactive, or its index would still describe the old
// collection; in that case the result is false and OnContactsChanged updates the rows.
bool CPelmoraView::FilterTakesChange(const ContactChange& change)
{
    const std::size_t contacts = GetDocument()->m_arrPersons.size();
    switch (change.kind) {
    // An edit moves no positions, so the rows stay valid even during a search, and false lets the
    // caller do the repaint.
    case ContactChange::Kind::Replaced:
        for (std::size_t i = 0; i < change.count; ++i)
            m_filter->OnContactChanged(change.position + i);
        return false;
    case ContactChange::Kind::Removed:
        // A single removal has its own path in the filter, which keeps the contacts shown at the
        // moment minus the removed one; several at once make it run the search again.
        if (change.count == 1)
            return m_filter->OnContactDeleted(change.position);
        m_filter->OnCollectionReplaced();
        return m_filter->IsActive();
    case ContactChange::Kind::Inserted:
        // Contacts appended at the end extend the search index; any other insert
        // (an undone delete) moves positions, and the index is built anew.
        if (change.position + change.count == contacts)
            m_filter->OnCollectionUpdated();
        else
            m_filter->OnCollectionReplaced();
        return m_filter->IsActive();
    case ContactChange::Kind::ReplacedAt:
        for (std::size_t position : change.positions)
            m_filter->OnContactChanged(position);
        return false;
    case ContactChange::Kind::InsertedAt:
    case ContactChange::Kind::RemovedAt:
        m_filter->OnCollectionReplaced();
        return m_filter->IsActive();
    }
    return false;
}

// Gives rows their new item data. newData is indexed by the old item data, and 0 marks a contact
// that is gone, which works because valid item data starts at 1.
void CPelmoraView::RemapRows(const std::vector<std::uint32_t>& newData)
{
    if (!m_wndList->GetCategorySet()) {
        m_wndList->RemapItemsData(newData);
        return;
    }
    // While grouping, the category set places every row it is given.
    std::vector<std::uint32_t> rows;
    // The new numbers are gathered before the list is cleared, since the rows are the only record
    // of the current order. The size check keeps item data outside the table from indexing past
    // its end.
    for (int row = 0; row < m_wndList->GetItemCount(); ++row)
        if (const std::uint32_t data = m_wndList->GetItemData(row); data < newData.size() && newData[data] != 0)
            rows.push_back(newData[data]);
    m_wndList->DeleteAllItems();
    for (std::uint32_t data : rows)
        m_wndList->InsertItemWithData(m_wndList->GetItemCount(), data);
}

void CPelmoraView::OnScatteredChange(const ContactChange& change)
{
    // One pass over the rows, whatever the number of contacts: each row's item
    // data (position + 1) is looked up in a table of the new ones.
    const std::size_t contacts = GetDocument()->m_arrPersons.size();
    const std::vector<std::size_t>& positions = change.positions;
    if (change.kind == ContactChange::Kind::RemovedAt) {
        // The table covers the old collection, that is the contacts left plus those removed, with
        // one unused entry at index 0.
        std::vector<std::uint32_t> newData(contacts + positions.size() + 1, 0);
        std::size_t removed = 0;
        for (std::size_t old = 0; old < contacts + positions.size(); ++old) {
            // A single cursor walks positions, so they must be in ascending order. With five
            // contacts and positions 1 and 3 removed, the table becomes 0, 1, 0, 2, 0, 3: the
            // contact with item data 5 now has 3.
            if (removed < positions.size() && positions[removed] == old)
                ++removed;
            else
                newData[old + 1] = static_cast<std::uint32_t>(old - removed + 1);
        }
        RemapRows(newData);
        return;
    }
    // Inserted: the rows there move down, and the contacts coming back get rows at the end.
    std::vector<std::uint32_t> newData(contacts - positions.size() + 1, 0);
    std::vector<std::uint32_t> inserted;
    inserted.reserve(positions.size());
    std::size_t next = 0;
    std::size_t old = 0;
    for (std::size_t now = 0; now < contacts; ++now) {
        // Here positions are places in the new collection, again ascending. With five contacts now
        // and positions 1 and 3 inserted, the old item data 1, 2, 3 become 1, 3, 5, and 2 and 4
        // are collected for new rows.
        if (next < positions.size() && positions[next] == now) {
            inserted.push_back(static_cast<std::uint32_t>(now + 1));
            ++next;
        } else {
            newData[++old] = static_cast<std::uint32_t>(now + 1);
        }
    }
    // Existing rows are renumbered before the new ones are added; the inserted numbers are already
    // in the new numbering and would be mapped a second time otherwise.
    RemapRows(newData);
    if (m_wndList->GetCategorySet()) {
        for (std::uint32_t data : inserted)
            m_wndList->InsertItemWithData(m_wndList->GetItemCount(), data);
    } else {
        m_wndList->InsertItems(m_wndList->GetItemCount(), inserted);
    }
}

// Brings the rows in line with one document change when the filter has not done so. Existing rows
// keep their order, so a sorted list stays as the user arranged it, and the numbers in the item
// data are shifted to match the new positions.
void CPelmoraView::OnContactsChanged(const ContactChange& change)
{
    // While a search text is entered the filter rebuilds the rows it shows.
    if (FilterTakesChange(change)) {
        ReportSearchStatus();
        return;
    }
    const auto first = static_cast<std::uint32_t>(change.position + 1); // item data of the first changed contact
    const auto count = static_cast<std::uint32_t>(change.count);
    switch (change.kind) {
    case ContactChange::Kind::Replaced:
    case ContactChange::Kind::ReplacedAt:
        // Cell text is not stored in the rows but fetched when drawn, so the repaint at the end is
        // enough to show the edit.
        break;
    case ContactChange::Kind::InsertedAt:
    case ContactChange::Kind::RemovedAt:
        OnScatteredChange(change);
        break;
    case ContactChange::Kind::Inserted: {
        // Later contacts moved up; their rows keep their places.
        for (int row = 0; row < m_wndList->GetItemCount(); ++row)
            if (const std::uint32_t data = m_wndList->GetItemData(row); data >= first)
                m_wndList->SetItemData(row, data + count);
        // A contact coming back goes to the row it was shown in; new ones at the end.
        int at = change.listRow >= 0 ? std::min(change.listRow, m_wndList->GetItemCount()) : m_wndList->GetItemCount();
        for (std::uint32_t i = 0; i < count; ++i)
            m_wndList->InsertItemWithData(at + static_cast<int>(i), first + i);
        // Several new contacts without a remembered row, such as an import, leave the selection as
        // it was.
        if (change.listRow >= 0)
            SelectRow(at);
        else if (count == 1)
            SelectRow(at); // a contact just entered: selected, where the user can see it
        break;
    }
    case ContactChange::Kind::Removed: {
        int firstRow = -1;
        if (count == 1) {
            // The row is found by its item data, since sorting may have put the contact anywhere.
            // If it has no row, firstRow stays -1, and nothing is deleted or selected.
            for (int row = 0; row < m_wndList->GetItemCount() && firstRow < 0; ++row)
                if (m_wndList->GetItemData(row) == first)
                    firstRow = row;
            if (firstRow >= 0)
                m_wndList->DeleteItem(firstRow);
        } else {
            // Many rows (an import taken back): one pass over the rows that stay.
            std::vector<std::uint32_t> kept;
            kept.reserve(static_cast<std::size_t>(m_wndList->GetItemCount()));
            for (int row = 0; row < m_wndList->GetItemCount(); ++row) {
                const std::uint32_t data = m_wndList->GetItemData(row);
                if (data < first || data >= first + count)
                    kept.push_back(data);
                else if (firstRow < 0)
                    firstRow = row;
            }
            m_wndList->DeleteAllItems();
            for (std::size_t row = 0; row < kept.size(); ++row)
                m_wndList->InsertItemWithData(static_cast<int>(row), kept[row]);
        }
        // Closes the gap in the numbering after the rows are gone; done earlier, a shifted number
        // would equal that of a row still to be removed. With positions 1 and 2 removed, first is
        // 2 and count 2, so item data 4 becomes 2.
        for (int row = 0; row < m_wndList->GetItemCount(); ++row)
            if (const std::uint32_t data = m_wndList->GetItemData(row); data >= first + count)
                m_wndList->SetItemData(row, data - count);
        // The row that took the removed one's place is selected (or the new last one).
        if (firstRow >= 0 && m_wndList->GetItemCount() > 0)
            SelectRow(std::min(firstRow, m_wndList->GetItemCount() - 1));
        break;
    }
    }
    FitRowNumberColumn();
    m_wndList->viewport()->update();
    ReportSearchStatus();
}

void CPelmoraView::SelectRow(int row)
{
    // Row -1 addresses all rows. Clearing them first leaves the given row as the single selected
    // and focused one.
    m_wndList->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndList->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndList->EnsureVisible(row, false);
}

void CPelmoraView::OnListGetDispInfo(ListCtrl&, DispInfo& info)
{
    if (info.mask & LVIF_TEXT) {
        info.text.clear();
        const auto& persons = GetDocument()->m_arrPersons;
        // Item data 0 wraps to a huge position here and fails the range check below, so a row
        // without a contact gets empty text.
        const std::size_t position = info.lParam - 1;
        if (!persons.empty() && static_cast<std::size_t>(info.iItem) + 1 <= persons.size() && position < persons.size())
            info.text = CellText(persons[position], m_wndList->GetColumnId(info.iSubItem), info.iItem, info.lParam);
    }
    if (info.mask & LVIF_IMAGE)
        info.iImage = 0;
}

void CPelmoraView::OnListContextMenu(ListCtrl&, QPoint globalPos)
{
    if (m_fnRowMenu)
        m_fnRowMenu(globalPos);
}

// Answers the grid's questions about cells and rows. The result 1 means the request was dealt
// with, 0 leaves it to the grid's default.
int CPelmoraView::OnGridCellRequest(GRIDCELLREQUEST& request)
{
    switch (request.nKind) {
    case GCR_CELLFORMAT:
        if (IsLinkColumn(request.nColumnId)) {
            request.crText = CellColor(kLinkBlue);
            request.nFlags = GCF_USE_COLOR;
        } else if (IsPhoneColumn(request.nColumnId)) {
            request.crText = CellColor(kPhoneTeal);
            request.nFlags = GCF_FONT_BOLD | GCF_USE_COLOR;
        } else {
            // The grid receives a pointer to the member font, not a copy, so the font has to live
            // as long as the view. Link and phone cells set no font of their own.
            request.hFont = &m_fontCells;
            request.nFlags = GCF_USE_FONT;
        }
        return 1;
    case GCR_STORETEXT:
        // An edit in place never changes a contact.
        return 1;
    case GCR_PREVIEW: {
        const auto& persons = GetDocument()->m_arrPersons;
        if (request.pDC && request.dwItemData >= 1 && request.dwItemData <= persons.size()) {
            const QColor previous = request.pDC->SetTextColor(CellColor(kLinkBlue));
            // The band spans every column of the row; the notes are broken into
            // lines at the part of it that is in view, so that they can be read.
            Rect area = request.rcArea;
            // A band scrolled 300 pixels to the left and reaching to 1200 in a viewport 800 wide
            // is drawn from 2 to 798.
            area.left = std::max(area.left, 0) + 2;
            area.right = std::min(area.right, m_wndList->viewport()->width()) - 2;
            request.pDC->DrawText(textcodec::ToDisplay(persons[request.dwItemData - 1].Field(CPerson::Notes)), area,
                                  DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
            // The device context is shared with the grid's other drawing, so its text colour is
            // put back.
            request.pDC->SetTextColor(previous);
        }
        return 1;
    }
    case GCR_PREVIEWTEXT: {
        const auto& persons = GetDocument()->m_arrPersons;
        if (request.dwItemData < 1 || request.dwItemData > persons.size())
            return 0;
        request.strText = textcodec::ToDisplay(persons[request.dwItemData - 1].Field(CPerson::Notes));
        return 1;
    }
    case GCR_SORTTEXT:
        return AnswerSortText(request);
    default:
        return 0;
    }
}

// Supplies a sort key without building a QString for each comparison. A result of 0 sends the grid
// to the displayed text instead, which costs more but handles any encoding.
int CPelmoraView::AnswerSortText(GRIDCELLREQUEST& request) const
{
    if (!IsFieldColumn(request.nColumnId))
        return 0;
    // A negative row asks about the column as a whole, not about a contact, so it is answered
    // before the item data is checked.
    if (request.nRow < 0)
        return 1;  // every field column answers
    // ASCII shows as its bytes read as UTF-8; other texts are left to the shown
    // text, so that a Windows-1252 field sorts as it is shown.
    const auto& persons = GetDocument()->m_arrPersons;
    if (request.dwItemData < 1 || request.dwItemData > persons.size())
        return 0;
    const std::string_view bytes = CellBytes(persons[request.dwItemData - 1], request.nColumnId);
    if (!asciitext::IsAscii(bytes))
        return 0;
    // The key is a view into the contact's field and holds only while the collection is unchanged.
    // For a street it is the first line, as in the cell.
    request.svUtf8Text = bytes;
    return 1;
}

bool CPelmoraView::event(QEvent* event)
{
    // The grid asks in message form while no callback is installed yet.
    if (event->type() == GridCellRequestEvent::kType) {
        auto* message = static_cast<GridCellRequestEvent*>(event);
        GRIDCELLREQUEST& request = message->Request();
        if (request.nKind == GCR_CELLFORMAT) {
            if (IsLinkColumn(request.nColumnId)) {
                request.crText = CellColor(kLinkBlue);
                request.nFlags = GCF_USE_COLOR;
            }
            message->nResult = 1;
        } else if (request.nKind == GCR_STORETEXT) {
            m_wndList->SetItemText(request.nRow, request.nColumnId, request.strText);
            message->nResult = 1;
        }
        // The event counts as handled for kinds that are not answered too; the sender tells the
        // difference by nResult.
        return true;
    }
    return QWidget::event(event);
}

void CPelmoraView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Leaves a margin of 2 pixels on each side; a view narrower or lower than 4 pixels gives a
    // size of 0 instead of a negative one.
    m_wndList->setGeometry(2, 2, std::max(0, width() - 4), std::max(0, height() - 4));
}

bool CPelmoraView::HasSelection() const { return m_wndList->GetNextItem(-1, LVNI_SELECTED) >= 0; }

void CPelmoraView::BindCommands()
{
    OnCommand(ID_DELETE, [this] { OnDelete(); });
    OnCommand(ID_PROPERTIES, [this] { m_wndList->EditProperties(); });
    OnCommand(ID_VIEW_NOTES, [this] { OnNotes(); });
    OnCommand(ID_VIEW_CUSTOMIZE_HEADER, [this] { m_wndList->OnCustomizeColumns(); });
    OnCommand(ID_VIEW_HEADER_FORMAT, [this] { m_wndList->OnColumnFormat(); });
    for (int id : {ID_VIEW_CUSTOMIZE_HEADER, ID_VIEW_HEADER_FORMAT})
        OnUpdateCommand(id, [this](CmdUI& ui) { ui.Enable(m_wndList->CanEditColumns()); });
    for (int id : {ID_DELETE, ID_PROPERTIES})
        OnUpdateCommand(id, [this](CmdUI& ui) { ui.Enable(HasSelection()); });
    // The check mark follows the preview height, the same value OnNotes toggles, so no separate
    // flag can get out of step.
    OnUpdateCommand(ID_VIEW_NOTES, [this](CmdUI& ui) {
        ui.SetCheck(m_wndList->GetPreviewHeight() > 0);
        ui.Enable(m_wndList->GetCategorySet() == nullptr);
    });
    OnCommand(ID_FIND_CONTACT, [this] { ShowQuickFind(); });
    BindExchangeCommands();
    for (int id : {ID_DIAL, ID_DIAL_HOME, ID_DIAL_BUSINESS, ID_DIAL_MOBILE, ID_EMAIL}) {
        // The id is captured by value because the loop variable is gone when the command runs. The
        // selected contact is looked up at that time, and null is passed on when there is none.
        OnCommand(id, [this, id] { contactactions::Run(id, m_wndList->SelectedPerson()); });
        OnUpdateCommand(id, [this, id](CmdUI& ui) { ui.Enable(contactactions::IsEnabled(id, m_wndList->SelectedPerson())); });
    }
}

// ---- exchange: export, clipboard, dropped files ----------------------------------

void CPelmoraView::BindExchangeCommands()
{
    for (const auto& [id, format] : {std::pair{ID_FILE_EXPORT_VCARD, contactexport::Format::VCard},
                                    std::pair{ID_FILE_EXPORT_CSV, contactexport::Format::Csv}}) {
        OnCommand(id, [this, format] { OnExport(format); });
        // The document is tested first because the state may be asked for before one is attached.
        OnUpdateCommand(id, [this](CmdUI& ui) { ui.Enable(GetDocument() && !GetDocument()->m_arrPersons.empty()); });
    }
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnUpdateCommand(ID_EDIT_COPY, [this](CmdUI& ui) { ui.Enable(HasSelection()); });
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnUpdateCommand(ID_EDIT_PASTE, [](CmdUI& ui) { ui.Enable(contactclipboard::ClipboardHasVCard()); });
}

void CPelmoraView::OnEditCopy()
{
    const std::vector<CPerson> selected = contactexport::SelectedContacts(*m_wndList);
    if (selected.empty()) {
        m_wndList->OnEditCopy(); // a category row: its caption as text
        return;
    }
    contactclipboard::Copy(selected, m_wndList->SelectedRowsText());
}

void CPelmoraView::OnEditPaste()
{
    CPelmoraDoc* doc = GetDocument();
    const std::string bytes = contactclipboard::ClipboardVCardBytes();
    // Empty bytes mean that the clipboard holds no contacts, which can happen although the command
    // was enabled, as another program may have changed the clipboard since.
    if (!doc || bytes.empty())
        return;
    doc->ImportVCardText(bytes, QCoreApplication::translate("CPelmoraView", "the clipboard"));
}

void CPelmoraView::OnExport(contactexport::Format format)
{
    CPelmoraDoc* doc = GetDocument();
    if (!doc)
        return;
    const std::vector<CPerson> selected = contactexport::SelectedContacts(*m_wndList);
    const QString status = contactexport::Export(window(), format, doc->m_arrPersons, selected);
    // An empty status leaves the current status-bar message in place.
    if (!status.isEmpty())
        ShowStatus(status);
}

void CPelmoraView::ShowStatus(const QString& text)
{
    // A view hosted in a window that is not a QMainWindow has no status bar to use, and the text
    // is dropped.
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
        frame->statusBar()->showMessage(text);
}

void CPelmoraView::OnDelete()
{
    const int row = m_wndList->GetNextItem(-1, LVNI_SELECTED);
    CPerson* person = m_wndList->PersonOfRow(row);
    if (!person)
        return;
    // Row and position differ once the list is sorted: row 0 may carry item data 7, which is
    // position 6. The document needs the position, and the row is passed beside it.
    const std::size_t position = m_wndList->GetItemData(row) - 1;
    const QString question = tr("Confirm delete of %1").arg(CPelmoraDoc::NameOf(*person));
    // The second button, No, is the default, so pressing Enter by habit deletes nothing.
    if (msgbox::Show(question, msgbox::MB_YESNO | msgbox::MB_ICONQUESTION | msgbox::MB_DEFBUTTON2, this) != msgbox::IDYES)
        return;
    GetDocument()->RemoveContact(position, row);
    ReportSearchStatus();
}

void CPelmoraView::SetSearchText(const QString& text)
{
    m_filter->SetText(text);
    ReportSearchStatus();
}

void CPelmoraView::PrepareSearch() { m_filter->Prepare(); }

void CPelmoraView::ReportSearchStatus()
{
    // During a search the text reads like "3 of 120 contacts"; without one an empty string is
    // sent, so that listeners clear the old count.
    emit searchStatusChanged(m_filter->IsActive()
                                 ? tr("%1 of %2 contacts").arg(m_filter->ShownCount()).arg(m_filter->TotalCount())
                                 : QString());
}

void CPelmoraView::FocusList() { m_wndList->setFocus(); }

void CPelmoraView::FocusFirstRow()
{
    // The focus moves even when the list is empty; only the selection needs a row.
    m_wndList->setFocus();
    if (m_wndList->GetItemCount() == 0)
        return;
    m_wndList->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndList->EnsureVisible(0, false);
}

void CPelmoraView::ShowQuickFind()
{
    if (!m_wndList->m_pDoc)
        return;
    // The window is made on first use and kept. It works on the view's own filter, so both
    // searches share one index.
    if (!m_quickFind)
        m_quickFind = std::make_unique<CQuickFindWnd>(*m_filter, *m_wndList);
    m_quickFind->Popup();
}

void CPelmoraView::OnNotes()
{
    m_wndList->SetPreviewHeight(m_wndList->GetPreviewHeight() > 0 ? 0 : kPreviewHeight);
    if (!m_wndList->hasFocus())
        m_wndList->setFocus();
    if (!m_wndList->GetCategorySet()) {
        m_wndList->viewport()->update();
        m_wndList->RecalcRowHeights();
    }
}

// Stores the column layout at most once in the view's life; changes made after a successful call
// are not saved.
void CPelmoraView::SaveLayout()
{
    CGridColumnSet* columns = m_wndList->GetColumnSet();
    if (m_bLayoutSaved || !columns)
        return;
    // Set only after the check for a column set, so a call made before the list was set up does
    // not use up the one save.
    m_bLayoutSaved = true;
    // Grouping is switched off before the columns are read back, so the layout is taken from the
    // ungrouped list.
    if (m_wndList->GetCategorySet())
        m_wndList->EnableCategories(false);
    columns->UpdateFromList(*m_wndList);
    columns->Save(QString::fromLatin1(kListName));
}
