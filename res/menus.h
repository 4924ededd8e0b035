#pragma once
// Menus, the accelerator table and the toolbar strip of Pelmora, as data.

#include <span>
#include <string_view>

namespace res {

// One menu entry: a command (id > 0), a separator (id 0, no text) or a popup
// (id 0 with text and children).
struct MenuItem {
    int id = 0;
    std::string_view text;
    std::span<const MenuItem> children;

    bool IsSeparator() const { return id == 0 && text.empty(); }
    bool IsPopup() const { return id == 0 && !text.empty(); }
};

// Top-level entries of menu resource id (128, 129 or 133); empty when unknown.
std::span<const MenuItem> Menu(int id);

// One accelerator: a key sequence in Qt's portable text form and its command.
struct Accelerator {
    std::string_view keys;
    int command;
};
std::span<const Accelerator> Accelerators(int id);

// Toolbar buttons in order; 0 is a separator.
std::span<const int> ToolbarButtons(int id);

} // namespace res
