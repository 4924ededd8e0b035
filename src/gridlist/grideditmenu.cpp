/*
 * Builds and runs the edit menu of an in-place text editor. OnPress and OnContextMenu decide
 * whether a request opens the menu, Track shows it and waits for the choice, IsEnabled greys the
 * entries beforehand and Run carries out the chosen command.
 */
#include "gridlist/grideditmenu.h"

#include "gridlist/iconmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace grideditmenu {

bool IsEnabled(const QLineEdit& edit, int id)
{
    switch (id) {
    case ID_GRID_EDIT_UNDO: return edit.isUndoAvailable();
    case ID_GRID_EDIT_CUT: return edit.hasSelectedText() && !edit.isReadOnly();
    case ID_GRID_EDIT_COPY: return edit.hasSelectedText();
    case ID_GRID_EDIT_PASTE: {
        // The clipboard may offer no data object at all, so the pointer is tested before it is
        // asked for text.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return !edit.isReadOnly() && data && data->hasText();
    }
    default: return false;
    }
}

bool Run(QLineEdit& edit, int id)
{
    switch (id) {
    case ID_GRID_EDIT_UNDO: edit.undo(); return true;
    case ID_GRID_EDIT_CUT: edit.cut(); return true;
    case ID_GRID_EDIT_COPY: edit.copy(); return true;
    case ID_GRID_EDIT_PASTE: edit.paste(); return true;
    default: return false;
    }
}

void Track(QLineEdit& edit, QPoint globalPos)
{
    CIconMenu menu;
    menu.AppendMenu(ID_GRID_EDIT_UNDO, QCoreApplication::translate("GridEditMenu", "&Annulla"));
    menu.AppendSeparator();
    menu.AppendMenu(ID_GRID_EDIT_CUT, QCoreApplication::translate("GridEditMenu", "&Taglia"));
    menu.AppendMenu(ID_GRID_EDIT_COPY, QCoreApplication::translate("GridEditMenu", "&Copia"));
    menu.AppendMenu(ID_GRID_EDIT_PASTE, QCoreApplication::translate("GridEditMenu", "&Incolla"));
    menu.LoadToolbar(IDR_GRID_TOOLBAR);
    menu.MakeOwnerDraw();
    menu.UpdateMenuUI([&edit](int id) { return IsEnabled(edit, id); });
    // The editor may be gone when the menu returns (its grid closed meanwhile).
    QPointer<QLineEdit> target(&edit);
    const int chosen = menu.TrackPopupMenu(globalPos);
    // A result of 0 means nothing was chosen. The guarded pointer has to be tested rather than
    // edit, which would be a dangling reference if the editor was destroyed while the menu was
    // open.
    if (target && chosen)
        Run(*target, chosen);
}

bool OnPress(QLineEdit& edit, const QMouseEvent& event)
{
    if (event.button() != Qt::RightButton)
        return false;
    Track(edit, event.globalPosition().toPoint());
    return true;
}

void OnContextMenu(QLineEdit& edit, QContextMenuEvent& event, QPoint caretGlobal)
{
    // Only the keyboard request opens a menu here, since a right-button press has already opened
    // one through OnPress. The event is accepted either way, so it does not travel on to a parent
    // widget.
    if (event.reason() == QContextMenuEvent::Keyboard)
        Track(edit, caretGlobal);
    event.accept();
}

} // namespace grideditmenu
