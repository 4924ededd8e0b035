/*
 * Gives the integer ids by which menus, shortcuts, toolbar, dialogs, strings and controls are
 * referred to. A number identifies something only within its kind: 100 is both a dialog and a
 * string. The grid's toolbar menu and four edit commands take their values from gridcommands.h, so
 * that the program and the grid agree on them. A command must not be 0, which the menu and toolbar
 * tables use for entries without a command.
 */
#pragma once
// Resource and command ids of Pelmora, with the numbers the program has always used.
// Ids that a lower layer needs have their home there and are only named here.

#include "gridlist/gridcommands.h"

// Menus, toolbars, accelerators, icons, dialogs
inline constexpr int IDR_MAINFRAME               = 128;
// With IDR_MAINFRAME and IDR_DIALDROPDOWN, one of the three ids for which res::Menu returns
// entries.
inline constexpr int IDR_TRAYMENU                = 129;
inline constexpr int IDR_ICONMENU_TOOLBAR        = IDR_GRID_TOOLBAR;
inline constexpr int IDR_DIALDROPDOWN            = 133;
inline constexpr int IDI_PELMORA                 = 132;
inline constexpr int IDD_ABOUTBOX                = 100;
inline constexpr int IDD_PELMORA_FORM            = 101;
inline constexpr int IDD_GRIDCOLUMNS             = 102;
inline constexpr int IDD_GRIDCOLUMNFORMAT        = 103;
inline constexpr int IDD_PERSONAL                = 114;
inline constexpr int IDD_HOME                    = 115;
inline constexpr int IDD_BUSINESS                = 116;

// Strings
inline constexpr int IDP_OLE_INIT_FAILED         = 100;
inline constexpr int IDS_APP_TITLE               = 57344;
inline constexpr int IDS_IDLEMESSAGE             = 57345;
inline constexpr int IDS_ABOUT_TEXT              = 61446;
inline constexpr int ID_INDICATOR_CAPS           = 59137;
inline constexpr int ID_INDICATOR_NUM            = 59138;
inline constexpr int ID_INDICATOR_SCRL           = 59139;

// Commands of the program
inline constexpr int ID_PLACE_IN_TRAY            = 32771;
inline constexpr int ID_DELETE                   = 32773;
inline constexpr int ID_DISPLAY_PELMORA          = 32777;
inline constexpr int ID_FILE_IMPORT              = 32778;
inline constexpr int ID_VIEW_CUSTOMIZE_HEADER    = 32780;
inline constexpr int ID_VIEW_HEADER_FORMAT       = 32781;
inline constexpr int ID_VIEW_NOTES               = 32782;
inline constexpr int ID_PROPERTIES               = 32783;
// The toolbar's dial button; the menu commands for the single numbers have ids of their own.
inline constexpr int ID_DIAL                     = 32786;
inline constexpr int ID_DIAL_HOME                = 32787;
inline constexpr int ID_DIAL_BUSINESS            = 32788;
inline constexpr int ID_EMAIL                    = 32789;
// The three dial commands are not consecutive: ID_EMAIL lies between business and mobile, so a
// range check from home to mobile would take in e-mail too.
inline constexpr int ID_DIAL_MOBILE              = 32790;
// Separate from ID_EDIT_FIND: Ctrl+Shift+F sends this one, Ctrl+F the other.
inline constexpr int ID_FIND_CONTACT             = 32791;
inline constexpr int ID_EDIT_FIND                = 32792;
inline constexpr int ID_VIEW_START_AT_LOGIN      = 32900;
// Exchange: export as vCard or CSV
inline constexpr int ID_FILE_EXPORT_VCARD        = 32950;
inline constexpr int ID_FILE_EXPORT_CSV          = 32951;
// A folder of vCard files kept in step with the contacts
inline constexpr int ID_FILE_SYNC_FOLDER         = 32952;

// Commands of the grid list control's header menu: ID_GRID_* in gridlist/gridcommands.h

// Framework commands
inline constexpr int ID_FILE_NEW                 = 57600;
// Open, save and print are bound to keys in menus.cpp but have no item in its menus.
inline constexpr int ID_FILE_OPEN                = 57601;
inline constexpr int ID_FILE_SAVE                = 57603;
inline constexpr int ID_FILE_PRINT_SETUP         = 57606;
inline constexpr int ID_FILE_PRINT               = 57607;
// Copy, cut, paste and undo follow the grid's numbers; redo has its number set here.
inline constexpr int ID_EDIT_COPY                = ID_GRID_EDIT_COPY;
inline constexpr int ID_EDIT_CUT                 = ID_GRID_EDIT_CUT;
inline constexpr int ID_EDIT_PASTE               = ID_GRID_EDIT_PASTE;
inline constexpr int ID_EDIT_UNDO                = ID_GRID_EDIT_UNDO;
inline constexpr int ID_EDIT_REDO                = 57644;
inline constexpr int ID_APP_ABOUT                = 57664;
inline constexpr int ID_APP_EXIT                 = 57665;
inline constexpr int ID_NEXT_PANE                = 57680;
inline constexpr int ID_PREV_PANE                = 57681;
// The same number as AFX_IDW_TOOLBAR below, as in MFC, where the command that shows or hides a bar
// carries the bar's own id. The status bar's pair works alike, so neither half should be
// renumbered alone.
inline constexpr int ID_VIEW_TOOLBAR             = 59392;
inline constexpr int ID_VIEW_STATUS_BAR          = 59393;
inline constexpr int ID_ESCAPE                   = 32768;

// Controls
inline constexpr int IDC_LIST                    = 1000;
inline constexpr int IDC_ABOUT_TEXT              = 1033;
inline constexpr int IDC_LINK                    = 1036;
inline constexpr int AFX_IDW_TOOLBAR             = 59392;
inline constexpr int AFX_IDW_STATUS_BAR          = 59393;
