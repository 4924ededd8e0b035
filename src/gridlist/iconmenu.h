#pragma once
// CIconMenu: a popup menu whose commands show the picture of the same command from
// the grid's picture strip (disabled ones greyed, accelerators right-aligned), with
// the enabled state of each command asked of its owner. Built for one popup.

#include "gridlist/gridcommands.h"

#include <QMenu>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CIconMenu final {
public:
    // Whether the owner handles command id and, if so, whether it is enabled now.
    using UpdateHandler = std::function<bool(int id)>;

    CIconMenu();
    ~CIconMenu();
    CIconMenu(const CIconMenu&) = delete;
    CIconMenu& operator=(const CIconMenu&) = delete;

    void AppendMenu(int id, const QString& text);
    void AppendSeparator();

    // Loads the pictures and the command-to-picture table of a strip (the grid's is 129).
    bool LoadToolbar(int nToolbarId);
    // Gives every command the picture of its command, where the strip has one.
    void MakeOwnerDraw();
    // Enables each command as isEnabled decides.
    void UpdateMenuUI(const UpdateHandler& isEnabled);
    // The image index of command id in the strip, or -1.
    int FindImage(int nCmdId) const;

    // Shows the menu with its left edge at pos (screen) and returns the chosen
    // command, or 0 when none was chosen.
    int TrackPopupMenu(QPoint pos);

    QMenu& Menu() { return *m_menu; }

private:
    std::unique_ptr<QMenu> m_menu;
    // (image index, command id) in strip order.
    std::vector<std::pair<int, int>> m_imageMap;
    std::vector<QString> m_images;
};
