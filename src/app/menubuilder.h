#pragma once
// Builds Qt menus from the menu resources of res/menus.h.

#include "res/menus.h"

#include <QString>
#include <functional>
#include <span>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace menubuilder {

// The action that stands for command id (the caller decides where it comes from:
// the frame's routed actions, or plain actions of a popup).
using ActionFor = std::function<QAction*(int id, const QString& text)>;

// "&Properties\tAlt+Enter" -> "&Properties" (the shortcut belongs to the accelerators).
QString MenuText(std::string_view resourceText);

// Appends items to menu: commands through actionFor, separators, and sub-menus.
void AppendItems(QMenu* menu, std::span<const res::MenuItem> items, const ActionFor& actionFor);

// Fills a menu bar with the popups of a menu resource.
void FillMenuBar(QMenuBar* bar, std::span<const res::MenuItem> menu, const ActionFor& actionFor);

// A popup menu from the first sub-menu of menu resource id, with plain actions that
// call onCommand(id) when chosen; null when the resource or its first sub-menu is missing.
QMenu* LoadPopup(int resourceId, QWidget* parent, const std::function<void(int)>& onCommand);

} // namespace menubuilder
