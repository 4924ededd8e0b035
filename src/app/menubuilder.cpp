/*
 * Turns menu resources into Qt menus by walking their items recursively. The caller's actionFor
 * supplies the action for each command, so the same walk serves the menu bar's shared actions and
 * the plain ones LoadPopup() makes.
 */
#include "app/menubuilder.h"

#include "res/strings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace menubuilder {

// The whole text, tab included, is translated before the cut; a text without a tab stays whole.
QString MenuText(std::string_view resourceText)
{
    // The shortcut after the tab is shown by the action itself.
    return res::Translated("Menus", resourceText).section(QLatin1Char('\t'), 0, 0);
}

void AppendItems(QMenu* menu, std::span<const res::MenuItem> items, const ActionFor& actionFor)
{
    for (const res::MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.IsPopup()) {
            QMenu* sub = menu->addMenu(MenuText(item.text));
            AppendItems(sub, item.children, actionFor);
        } else if (QAction* action = actionFor(item.id, MenuText(item.text))) {
            // A null action from actionFor leaves the item out.
            menu->addAction(action);
        }
    }
}

void FillMenuBar(QMenuBar* bar, std::span<const res::MenuItem> menu, const ActionFor& actionFor)
{
    for (const res::MenuItem& popup : menu) {
        QMenu* sub = bar->addMenu(MenuText(popup.text));
        AppendItems(sub, popup.children, actionFor);
    }
}

QMenu* LoadPopup(int resourceId, QWidget* parent, const std::function<void(int)>& onCommand)
{
    const auto menu = res::Menu(resourceId);
    if (menu.empty() || !menu.front().IsPopup())
        return nullptr;
    auto* popup = new QMenu(parent);
    // The popup owns its actions, and each connection holds its own copy of onCommand, since both
    // are used after this function has returned.
    AppendItems(popup, menu.front().children, [popup, onCommand](int id, const QString& text) {
        QAction* action = new QAction(text, popup);
        QObject::connect(action, &QAction::triggered, popup, [onCommand, id] { onCommand(id); });
        return action;
    });
    return popup;
}

} // namespace menubuilder
