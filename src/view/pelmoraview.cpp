#include "view/pelmoraview.h"

#include "gridlist/gridcolumnset.h"
#include "model/pelmoradoc.h"
#include "platform/messagebox.h"
#include "platform/textcodec.h"
#include "res/resource.h"
#include "view/contactactions.h"
#include "view/contactlistctrl.h"

#include <QResizeEvent>
#include <array>

namespace {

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
    {1, "First Name", 120, kSortable}, {2, "Last Name", 120, kSortable},
    {3, "Middle Name", 220, kSortable}, {4, "Name", 120, kSortable},
    {5, "Nickname", 120, kSortable}, {6, "E-mail Address", 120, kSortable},
    {7, "Home Street", 220, kSortable}, {8, "Home City", 120, kSortable},
    {9, "Home Postal Code", 120, kSortable}, {10, "Home State", 120, kSortable},
    {11, "Home Country", 220, kSortable}, {12, "Home Phone", 120, kSortable},
    {13, "Home Fax", 120, kSortable}, {14, "Cellular", 120, kNumeric},
    {15, "Personal Web Page", 220, kSortable}, {16, "Business Street", 120, kSortable},
    {17, "Business City", 120, kSortable}, {18, "Business Postal Code", 120, kNumeric},
    {19, "Business State", 220, kSortable}, {20, "Business Country", 120, kSortable},
    {21, "Business Web Page", 120, kSortable}, {22, "Business Phone", 120, kNumeric},
    {23, "Business Fax", 220, kSortable}, {24, "Pager", 120, kSortable},
    {25, "Company", 120, kSortable}, {26, "Job Title", 120, kSortable},
    {27, "Department", 120, kSortable}, {28, "Office Location", 220, kSortable},
}};

const QColor kLinkBlue(0, 0, 255);
const QColor kPhoneTeal(0, 150, 150);

bool IsLinkColumn(int id) { return id == CPerson::Email || id == CPerson::PersonalWebPage || id == CPerson::BusinessWebPage; }
bool IsPhoneColumn(int id) { return id == CPerson::HomePhone || id == CPerson::BusinessPhone; }

// The text of a cell: the field, the first line of a street, or the row number.
QString CellText(const CPerson& person, int columnId, int row, std::uint32_t itemData)
{
    if (columnId == 0)
        return QString::number(row + 1);
    if (columnId < 1 || columnId > CPerson::kFieldCount)
        return QStringLiteral("%1, %2").arg(itemData).arg(columnId);
    std::string_view field = person.Field(columnId);
    if (columnId == CPerson::HomeStreet || columnId == CPerson::BusinessStreet)
        field = field.substr(0, field.find('\r'));
    return textcodec::ToDisplay(field);
}

} // namespace

CPelmoraView::CPelmoraView(QWidget* parent)
    : QWidget(parent), m_fontCells(QStringLiteral("Times New Roman"), 9), m_wndList(new CContactListCtrl(this))
{
    setObjectName(QString::number(IDD_PELMORA_FORM));
    m_wndList->SetOwner(this);
    BindCommands();
}

CPelmoraView::~CPelmoraView() { SaveLayout(); }

CPelmoraDoc* CPelmoraView::GetDocument() const { return static_cast<CPelmoraDoc*>(View::GetDocument()); }

void CPelmoraView::OnInitialUpdate()
{
    // The columns come first, so that the rows (added by the base's update) are
    // not walked again for every column inserted.
    if (m_bFirstInitialUpdate)
        SetUpList();
    View::OnInitialUpdate();
}

void CPelmoraView::SetUpList()
{
    m_bFirstInitialUpdate = false;

    m_wndList->m_pDoc = GetDocument();
    CGridColumnSet* columns = m_wndList->CreateColumnSet();
    std::array<int, kColumns.size()> shown{};
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const QString label = QString::fromLatin1(kColumns[i].label);
        columns->AddColumn(kColumns[i].id, &label, nullptr, 0, kColumns[i].width, kColumns[i].flags, -1, nullptr);
        shown[i] = kColumns[i].id;
    }
    columns->SetShownColumns(static_cast<int>(shown.size()), shown.data());
    columns->Load(QString::fromLatin1(kListName));

    m_wndList->InitHeaderAndTip();
    m_wndList->ModifyGridStyle(0, GLS_EXTENDROWS | GLS_VGRIDLINES | GLS_HGRIDLINES | GLS_SORTABLE);
    m_wndList->ApplyColumnSet();
    m_wndList->ReserveItems(100);
    m_wndList->SetRowHeight(kRowHeight, false);
    m_wndList->m_pfnCellInfo = [this](GRIDCELLREQUEST& request) { return OnGridCellRequest(request); };
}

void CPelmoraView::OnUpdate(View*, long)
{
    const int contacts = static_cast<int>(GetDocument()->m_arrPersons.size());
    if (contacts < m_wndList->GetItemCount())
        m_wndList->DeleteAllItems();
    // New contacts get rows at the end, whatever the current order of the rows.
    InsertRows(m_wndList->GetItemCount(), contacts - m_wndList->GetItemCount());
    m_wndList->viewport()->update();
}

void CPelmoraView::InsertRows(int from, int count)
{
    for (int i = from + 1; i <= from + count; ++i)
        m_wndList->InsertItemWithData(i, static_cast<std::uint32_t>(i));
}

void CPelmoraView::OnListGetDispInfo(ListCtrl&, DispInfo& info)
{
    if (info.mask & LVIF_TEXT) {
        info.text.clear();
        const auto& persons = GetDocument()->m_arrPersons;
        const std::size_t position = info.lParam - 1;
        if (!persons.empty() && static_cast<std::size_t>(info.iItem) + 1 <= persons.size() && position < persons.size())
            info.text = CellText(persons[position], m_wndList->GetColumnId(info.iSubItem), info.iItem, info.lParam);
    }
    if (info.mask & LVIF_IMAGE)
        info.iImage = 0;
}

int CPelmoraView::OnGridCellRequest(GRIDCELLREQUEST& request)
{
    switch (request.nKind) {
    case GCR_CELLFORMAT:
        if (IsLinkColumn(request.nColumnId)) {
            request.crText = kLinkBlue;
            request.nFlags = GCF_USE_COLOR;
        } else if (IsPhoneColumn(request.nColumnId)) {
            request.crText = kPhoneTeal;
            request.nFlags = GCF_FONT_BOLD | GCF_USE_COLOR;
        } else {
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
            const QColor previous = request.pDC->SetTextColor(kLinkBlue);
            // The band spans every column of the row; the notes are broken into
            // lines at the part of it that is in view, so that they can be read.
            Rect area = request.rcArea;
            area.left = std::max(area.left, 0) + 2;
            area.right = std::min(area.right, m_wndList->viewport()->width()) - 2;
            request.pDC->DrawText(textcodec::ToDisplay(persons[request.dwItemData - 1].Field(CPerson::Notes)), area,
                                  DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
            request.pDC->SetTextColor(previous);
        }
        return 1;
    }
    default:
        return 0;
    }
}

bool CPelmoraView::event(QEvent* event)
{
    // The grid asks in message form while no callback is installed yet.
    if (event->type() == GridCellRequestEvent::kType) {
        auto* message = static_cast<GridCellRequestEvent*>(event);
        GRIDCELLREQUEST& request = message->Request();
        if (request.nKind == GCR_CELLFORMAT) {
            if (IsLinkColumn(request.nColumnId)) {
                request.crText = kLinkBlue;
                request.nFlags = GCF_USE_COLOR;
            }
            message->nResult = 1;
        } else if (request.nKind == GCR_STORETEXT) {
            m_wndList->SetItemText(request.nRow, request.nColumnId, request.strText);
            message->nResult = 1;
        }
        return true;
    }
    return QWidget::event(event);
}

void CPelmoraView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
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
    OnUpdateCommand(ID_VIEW_NOTES, [this](CmdUI& ui) {
        ui.SetCheck(m_wndList->GetPreviewHeight() > 0);
        ui.Enable(m_wndList->GetCategorySet() == nullptr);
    });
    for (int id : {ID_DIAL, ID_DIAL_HOME, ID_DIAL_BUSINESS, ID_EMAIL}) {
        OnCommand(id, [this, id] { contactactions::Run(id, m_wndList->SelectedPerson()); });
        OnUpdateCommand(id, [this, id](CmdUI& ui) { ui.Enable(contactactions::IsEnabled(id, m_wndList->SelectedPerson())); });
    }
}

void CPelmoraView::OnDelete()
{
    const int row = m_wndList->GetNextItem(-1, LVNI_SELECTED);
    CPerson* person = m_wndList->PersonOfRow(row);
    if (!person)
        return;
    const std::size_t position = m_wndList->GetItemData(row) - 1;
    const QString question = QStringLiteral("Confirm delete of %1").arg(textcodec::ToDisplay(person->Field(CPerson::Name)));
    if (msgbox::Show(question, msgbox::MB_YESNO | msgbox::MB_ICONQUESTION | msgbox::MB_DEFBUTTON2, this) != msgbox::IDYES)
        return;
    auto& persons = GetDocument()->m_arrPersons;
    m_wndList->DeleteAllItems();
    persons.erase(persons.begin() + static_cast<std::ptrdiff_t>(position));
    GetDocument()->SetModifiedFlag();
    InsertRows(0, static_cast<int>(persons.size()));
    m_wndList->viewport()->update();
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

void CPelmoraView::SaveLayout()
{
    CGridColumnSet* columns = m_wndList->GetColumnSet();
    if (m_bLayoutSaved || !columns)
        return;
    m_bLayoutSaved = true;
    if (m_wndList->GetCategorySet())
        m_wndList->EnableCategories(false);
    columns->UpdateFromList(*m_wndList);
    columns->Save(QString::fromLatin1(kListName));
}
