#pragma once
// The list control on the accessibility bus. A list reads as a table: one row per
// row of the list, one column per header item in its shown order; each cell is
// named by the text the list shows in it, with the header item's label as its
// column header; the selected rows are the table's selection and the focused
// row's cell (in the list's focus column) is its focus. Cell interfaces are made
// only when a client asks for them, so a long list costs nothing until it is read.

#include <functional>

class ListCtrl;
class QAccessibleEvent;

namespace listaccessible {

// What the list tells clients; each returns at once until a client has asked
// for the list's interface.
// The focused cell moved (another row, or another focus column).
void NotifyFocus(ListCtrl& list);
// The header has the focus, on its item at column.
void NotifyHeaderFocus(ListCtrl& list, int column);
// A row joined or left the selection.
void NotifySelection(ListCtrl& list, int row, bool selected);
// Rows or columns were inserted, deleted or reordered; announced once per turn
// of the event loop, however many changed.
void NotifyStructure(ListCtrl& list);

// Sees every event the lists send, before Qt passes it to the platform's bridge
// (which takes events only while a screen reader or other client is running).
using EventObserver = std::function<void(QAccessibleEvent&)>;
void SetEventObserver(EventObserver observer);

// How many cell interfaces exist for the list now (none before a client asks).
int BuiltCellCount(ListCtrl& list);

} // namespace listaccessible
