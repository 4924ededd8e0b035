#pragma once
// The context menu of the in-place text editors: Undo, Cut, Copy and Paste with
// the grid's pictures, each enabled only when it can act on the editor's text.

#include <QPoint>

class QContextMenuEvent;
class QLineEdit;
class QMouseEvent;

namespace grideditmenu {

// Whether command id (ID_GRID_EDIT_...) can act on edit now.
bool IsEnabled(const QLineEdit& edit, int id);
// Runs command id on edit; false for a command that is not an edit command.
bool Run(QLineEdit& edit, int id);
// Shows the menu at globalPos and runs the chosen command on edit.
void Track(QLineEdit& edit, QPoint globalPos);

// The editors' own handling of the two ways the menu is asked for: a right-button
// press opens it and leaves the caret where it is (true: the press is taken), and
// the Menu key opens it at caretGlobal (under the caret).
bool OnPress(QLineEdit& edit, const QMouseEvent& event);
void OnContextMenu(QLineEdit& edit, QContextMenuEvent& event, QPoint caretGlobal);

} // namespace grideditmenu
