/*
 * A single-selection list whose rows carry item data, which PersonOfRow turns into a contact of
 * the document on each use. A double click offers the cell to the contact actions first and opens
 * the property sheet if they decline.
 */
#include "view/contactlistctrl.h"

#include "gridlist/gridcolumnset.h"
#include "model/pelmoradoc.h"
#include "platform/commandrouting.h"
#include "res/resource.h"
#include "view/contactactions.h"
#include "view/personpropsheet.h"

#include <QKeyEvent>

CContactListCtrl::CContactListCtrl(QWidget* parent) : CGridListCtrl(parent)
{
    setObjectName(QString::number(IDC_LIST));
    SetDlgCtrlID(IDC_LIST);
    ModifyListStyle(0, LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL);
}

CPerson* CContactListCtrl::PersonOfRow(int row) const
{
    if (!m_pDoc || row < 0 || row >= GetItemCount())
        return nullptr;
    const std::uint32_t data = GetItemData(row);
    // Item data is the contact's position plus one: with 3 contacts, 1 to 3 are valid and 3 gives
    // index 2. The pointer returned leads into the document's array, so do not keep it across a
    // change to the collection.
    if (data == 0 || data > m_pDoc->m_arrPersons.size())
        return nullptr;
    return &m_pDoc->m_arrPersons[data - 1];
}

CPerson* CContactListCtrl::SelectedPerson() const { return PersonOfRow(GetNextItem(-1, LVNI_SELECTED)); }

void CContactListCtrl::EditProperties()
{
    CPerson* person = SelectedPerson();
    if (!person)
        return;
    if (!CPersonPropSheet::Edit(window(), *person))
        return;
    // m_pDoc is set here, since no contact is found without it.
    m_pDoc->SetModifiedFlag();
    viewport()->update();
}

void CContactListCtrl::OnLButtonDblClk(QPoint pt)
{
    if (!hasFocus())
        setFocus();
    int column = 0;
    const int row = HitTestCell(pt, &column);
    if (row >= 0 && column != 0) {
        const QString text = GetCellText(row, column);
        // The column set translates the displayed column to the key that the actions compare with
        // field ids.
        const int key = GetColumnSet() ? GetColumnSet()->FindColumn(GetColumnId(column)) : column;
        const CPerson* person = PersonOfRow(row);
        if (person && !contactactions::OnCellDoubleClick(key, text, *person))
            EditProperties();
    }
    CGridListCtrl::OnLButtonDblClk(pt);
}

void CContactListCtrl::focusInEvent(QFocusEvent* event)
{
    // Gives the keyboard a row to start from without selecting it; the lower bound of 0 covers a
    // negative top index.
    if (GetNextItem(-1, LVNI_FOCUSED) < 0 && GetItemCount() > 0)
        SetItemState(std::max(0, GetTopIndex()), LVIS_FOCUSED, LVIS_FOCUSED);
    CGridListCtrl::focusInEvent(event);
}

void CContactListCtrl::keyPressEvent(QKeyEvent* event)
{
    // The command checks the selection itself; the key only asks for it.
    if (event->key() == Qt::Key_Delete)
        mainwindow::PostCommand(ID_DELETE);
    CGridListCtrl::keyPressEvent(event);
}
