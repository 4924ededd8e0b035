#pragma once
// CContactListCtrl: the grid list of the contact view, with the double-click
// actions on a cell, the Delete key and the property sheet of a contact.

#include "gridlist/gridlistctrl.h"

class CPelmoraDoc;
class CPerson;

class CContactListCtrl final : public CGridListCtrl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CContactListCtrl)
public:
    explicit CContactListCtrl(QWidget* parent = nullptr);

    // Opens the property sheet for the first selected row and writes it back on OK.
    void EditProperties();

    // The contact of the first selected row, or null.
    CPerson* SelectedPerson() const;
    // The contact of row (by its item data), or null.
    CPerson* PersonOfRow(int row) const;

    CPelmoraDoc* m_pDoc = nullptr;

protected:
    void OnLButtonDblClk(QPoint pt) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The contact list always shows where the keyboard is: the top row takes the
    // focus (not the selection) when the list gets it with no focused row.
    void focusInEvent(QFocusEvent* event) override;
};
