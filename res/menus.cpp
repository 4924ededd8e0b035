#include "res/menus.h"

#include "res/resource.h"

#include <array>

namespace res {
namespace {

constexpr MenuItem kSeparator{};

constexpr std::array kFileMenu{
    MenuItem{ID_FILE_NEW, "&New\tCtrl+N", {}},
    kSeparator,
    MenuItem{ID_PROPERTIES, "&Properties\tAlt+Enter", {}},
    MenuItem{ID_DELETE, "&Delete", {}},
    kSeparator,
    MenuItem{ID_FILE_IMPORT, "&Import...", {}},
    kSeparator,
    MenuItem{ID_APP_EXIT, "E&xit", {}},
};
constexpr std::array kViewMenu{
    MenuItem{ID_VIEW_TOOLBAR, "&Toolbar", {}},
    MenuItem{ID_VIEW_STATUS_BAR, "&Status Bar", {}},
    MenuItem{ID_VIEW_START_AT_LOGIN, "Start at &Login in the Tray", {}},
    kSeparator,
    MenuItem{ID_VIEW_CUSTOMIZE_HEADER, "&Customize Header...", {}},
    MenuItem{ID_VIEW_HEADER_FORMAT, "&Header Format...", {}},
    MenuItem{ID_VIEW_NOTES, "&Notes", {}},
};
constexpr std::array kDialMenu{
    MenuItem{ID_DIAL_HOME, "Dial &Home", {}},
    MenuItem{ID_DIAL_BUSINESS, "Dial &Business", {}},
};
constexpr std::array kActionMenu{
    MenuItem{0, "&Dial", kDialMenu},
    MenuItem{ID_EMAIL, "&E-Mail", {}},
};
constexpr std::array kHelpMenu{
    MenuItem{ID_APP_ABOUT, "&About Pelmora...", {}},
};
constexpr std::array kMainMenu{
    MenuItem{0, "&File", kFileMenu},
    MenuItem{0, "&View", kViewMenu},
    MenuItem{0, "&Action", kActionMenu},
    MenuItem{0, "&Help", kHelpMenu},
};

constexpr std::array kTrayPopup{
    MenuItem{ID_DISPLAY_PELMORA, "&Display Pelmora...", {}},
    MenuItem{ID_APP_ABOUT, "&About Pelmora...", {}},
    kSeparator,
    MenuItem{ID_APP_EXIT, "E&xit", {}},
};
constexpr std::array kTrayMenu{
    MenuItem{0, "Tray", kTrayPopup},
};

constexpr std::array kDialDropDown{
    MenuItem{0, "OnToobarDropArrowDial", kDialMenu},
};

constexpr std::array kMainAccelerators{
    Accelerator{"Ctrl+N", ID_FILE_NEW},
    Accelerator{"Alt+Return", ID_PROPERTIES},
    Accelerator{"Alt+Enter", ID_PROPERTIES},
    Accelerator{"Ctrl+S", ID_FILE_SAVE},
    Accelerator{"Ctrl+O", ID_FILE_OPEN},
    Accelerator{"Ctrl+C", ID_EDIT_COPY},
    Accelerator{"Ctrl+Ins", ID_EDIT_COPY},
    Accelerator{"Ctrl+X", ID_EDIT_CUT},
    Accelerator{"Shift+Del", ID_EDIT_CUT},
    Accelerator{"Ctrl+V", ID_EDIT_PASTE},
    Accelerator{"Shift+Ins", ID_EDIT_PASTE},
    Accelerator{"Ctrl+Z", ID_EDIT_UNDO},
    Accelerator{"Alt+Backspace", ID_EDIT_UNDO},
    Accelerator{"Ctrl+P", ID_FILE_PRINT},
    Accelerator{"Esc", ID_ESCAPE},
    Accelerator{"F6", ID_NEXT_PANE},
    Accelerator{"Shift+F6", ID_PREV_PANE},
};

constexpr std::array kMainToolbar{
    ID_FILE_NEW, ID_PROPERTIES, ID_DELETE, 0, ID_EMAIL, ID_DIAL, 0, ID_VIEW_NOTES, 0, ID_PLACE_IN_TRAY,
};

} // namespace

std::span<const MenuItem> Menu(int id)
{
    switch (id) {
    case IDR_MAINFRAME: return kMainMenu;
    case IDR_TRAYMENU: return kTrayMenu;
    case IDR_DIALDROPDOWN: return kDialDropDown;
    default: return {};
    }
}

std::span<const Accelerator> Accelerators(int id)
{
    return id == IDR_MAINFRAME ? std::span<const Accelerator>(kMainAccelerators) : std::span<const Accelerator>{};
}

std::span<const int> ToolbarButtons(int id)
{
    return id == IDR_MAINFRAME ? std::span<const int>(kMainToolbar) : std::span<const int>{};
}

} // namespace res
