/*
 * Holds the menu trees, keyboard shortcuts and toolbar order as constant tables and hands them out
 * as spans by resource id. A popup points to the table of its children, so a child table has to be
 * defined before the menu that uses it. The tables have static storage, so the spans stay valid
 * for the whole run. Texts marked with QT_TRANSLATE_NOOP stay in English here and are only
 * registered under the "Menus" context; whoever shows them has to look up the translation in that
 * context.
 */
#include "res/menus.h"

#include "res/resource.h"

#include <QtCore/qglobal.h>
#include <array>

namespace res {
namespace {

// All defaults: id 0 without text, which is what IsSeparator tests for.
constexpr MenuItem kSeparator{};

// The element type and count of each array are deduced from its entries, so an item can be added
// without changing a size.
constexpr std::array kExportMenu{
    MenuItem{ID_FILE_EXPORT_VCARD, QT_TRANSLATE_NOOP("Menus", "&vCard..."), {}},
    MenuItem{ID_FILE_EXPORT_CSV, QT_TRANSLATE_NOOP("Menus", "&Comma Separated Values..."), {}},
};
// The text after the tab only displays a shortcut; the key itself is bound in kMainAccelerators,
// so the two have to change together.
constexpr std::array kFileMenu{
    MenuItem{ID_FILE_NEW, QT_TRANSLATE_NOOP("Menus", "&New\tCtrl+N"), {}},
    kSeparator,
    MenuItem{ID_PROPERTIES, QT_TRANSLATE_NOOP("Menus", "&Properties\tAlt+Enter"), {}},
    MenuItem{ID_DELETE, QT_TRANSLATE_NOOP("Menus", "&Delete"), {}},
    kSeparator,
    MenuItem{ID_FILE_IMPORT, QT_TRANSLATE_NOOP("Menus", "&Import..."), {}},
    MenuItem{0, QT_TRANSLATE_NOOP("Menus", "&Export"), kExportMenu},
    MenuItem{ID_FILE_SYNC_FOLDER, QT_TRANSLATE_NOOP("Menus", "&Sync Folder..."), {}},
    kSeparator,
    MenuItem{ID_APP_EXIT, QT_TRANSLATE_NOOP("Menus", "E&xit"), {}},
};
constexpr std::array kViewMenu{
    MenuItem{ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("Menus", "&Toolbar"), {}},
    MenuItem{ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("Menus", "&Status Bar"), {}},
    MenuItem{ID_VIEW_START_AT_LOGIN, QT_TRANSLATE_NOOP("Menus", "Start at &Login in the Tray"), {}},
    kSeparator,
    MenuItem{ID_VIEW_CUSTOMIZE_HEADER, QT_TRANSLATE_NOOP("Menus", "&Customize Header..."), {}},
    MenuItem{ID_VIEW_HEADER_FORMAT, QT_TRANSLATE_NOOP("Menus", "&Header Format..."), {}},
    MenuItem{ID_VIEW_NOTES, QT_TRANSLATE_NOOP("Menus", "&Notes"), {}},
    kSeparator,
    MenuItem{ID_FIND_CONTACT, QT_TRANSLATE_NOOP("Menus", "Find Contact...\tCtrl+Shift+F"), {}},
};
// Shared by the Action menu and the dial drop-down, so a change here shows in both.
constexpr std::array kDialMenu{
    MenuItem{ID_DIAL_HOME, QT_TRANSLATE_NOOP("Menus", "Dial &Home"), {}},
    MenuItem{ID_DIAL_BUSINESS, QT_TRANSLATE_NOOP("Menus", "Dial &Business"), {}},
    MenuItem{ID_DIAL_MOBILE, QT_TRANSLATE_NOOP("Menus", "Dial &Mobile"), {}},
};
constexpr std::array kActionMenu{
    MenuItem{0, QT_TRANSLATE_NOOP("Menus", "&Dial"), kDialMenu},
    MenuItem{ID_EMAIL, QT_TRANSLATE_NOOP("Menus", "&E-Mail"), {}},
};
constexpr std::array kHelpMenu{
    MenuItem{ID_APP_ABOUT, QT_TRANSLATE_NOOP("Menus", "&About Pelmora..."), {}},
};
constexpr std::array kMainMenu{
    MenuItem{0, QT_TRANSLATE_NOOP("Menus", "&File"), kFileMenu},
    MenuItem{0, QT_TRANSLATE_NOOP("Menus", "&View"), kViewMenu},
    MenuItem{0, QT_TRANSLATE_NOOP("Menus", "&Action"), kActionMenu},
    MenuItem{0, QT_TRANSLATE_NOOP("Menus", "&Help"), kHelpMenu},
};

constexpr std::array kTrayPopup{
    MenuItem{ID_DISPLAY_PELMORA, QT_TRANSLATE_NOOP("Menus", "&Display Pelmora..."), {}},
    MenuItem{ID_FIND_CONTACT, QT_TRANSLATE_NOOP("Menus", "&Find Contact..."), {}},
    MenuItem{ID_APP_ABOUT, QT_TRANSLATE_NOOP("Menus", "&About Pelmora..."), {}},
    kSeparator,
    MenuItem{ID_APP_EXIT, QT_TRANSLATE_NOOP("Menus", "E&xit"), {}},
};
// The popup is wrapped in a single top-level entry, so the tray commands are the children of that
// entry, not the entries Menu returns.
constexpr std::array kTrayMenu{
    MenuItem{0, "Tray", kTrayPopup},
};

constexpr std::array kDialDropDown{
    MenuItem{0, "OnToobarDropArrowDial", kDialMenu},
};

// Several keys may lead to one command. Alt+Enter and Alt+Return are both listed because Qt tells
// the keypad's Enter from the main Return key.
constexpr std::array kMainAccelerators{
    Accelerator{"Ctrl+N", ID_FILE_NEW},
    // The first key of a command is the one its menu item shows.
    Accelerator{"Alt+Enter", ID_PROPERTIES},
    Accelerator{"Alt+Return", ID_PROPERTIES},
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
    Accelerator{"Ctrl+Y", ID_EDIT_REDO},
    Accelerator{"Ctrl+Shift+Z", ID_EDIT_REDO},
    Accelerator{"Ctrl+P", ID_FILE_PRINT},
    Accelerator{"Esc", ID_ESCAPE},
    Accelerator{"F6", ID_NEXT_PANE},
    Accelerator{"Shift+F6", ID_PREV_PANE},
    Accelerator{"Ctrl+F", ID_EDIT_FIND},
    Accelerator{"Ctrl+Shift+F", ID_FIND_CONTACT},
};

// 0 splits the buttons into groups, the first being new, properties and delete, so a command with
// id 0 could not be placed here.
constexpr std::array kMainToolbar{
    ID_FILE_NEW, ID_PROPERTIES, ID_DELETE, 0, ID_EMAIL, ID_DIAL, 0, ID_VIEW_NOTES, 0, ID_PLACE_IN_TRAY,
};

} // namespace

std::span<const MenuItem> Menu(int id)
{
    // The arrays differ in length and so in type; the span return type lets one function serve
    // them all. An unknown id gives an empty span, which a caller can loop over without a check.
    switch (id) {
    case IDR_MAINFRAME: return kMainMenu;
    case IDR_TRAYMENU: return kTrayMenu;
    case IDR_DIALDROPDOWN: return kDialDropDown;
    default: return {};
    }
}

std::span<const Accelerator> Accelerators(int id)
{
    // The tray and drop-down menus have no shortcuts of their own: their ids give an empty span.
    return id == IDR_MAINFRAME ? std::span<const Accelerator>(kMainAccelerators) : std::span<const Accelerator>{};
}

std::span<const int> ToolbarButtons(int id)
{
    return id == IDR_MAINFRAME ? std::span<const int>(kMainToolbar) : std::span<const int>{};
}

} // namespace res
