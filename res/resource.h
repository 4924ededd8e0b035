#pragma once
// Resource and command ids of Pelmora, with the numbers the program has always used.

// Menus, toolbars, accelerators, icons, dialogs
#define IDR_MAINFRAME               128
#define IDR_TRAYMENU                129
#define IDR_ICONMENU_TOOLBAR        129
#define IDR_DIALDROPDOWN            133
#define IDI_PELMORA                 132
#define IDD_ABOUTBOX                100
#define IDD_PELMORA_FORM            101
#define IDD_GRIDCOLUMNS             102
#define IDD_GRIDCOLUMNFORMAT        103
#define IDD_PERSONAL                114
#define IDD_HOME                    115
#define IDD_BUSINESS                116

// Strings
#define IDP_OLE_INIT_FAILED         100
#define IDS_APP_TITLE               57344
#define IDS_IDLEMESSAGE             57345
#define IDS_ABOUT_TEXT              61446
#define ID_INDICATOR_CAPS           59137
#define ID_INDICATOR_NUM            59138
#define ID_INDICATOR_SCRL           59139

// Commands of the program
#define ID_PLACE_IN_TRAY            32771
#define ID_DELETE                   32773
#define ID_DISPLAY_PELMORA          32777
#define ID_FILE_IMPORT              32778
#define ID_VIEW_CUSTOMIZE_HEADER    32780
#define ID_VIEW_HEADER_FORMAT       32781
#define ID_VIEW_NOTES               32782
#define ID_PROPERTIES               32783
#define ID_DIAL                     32786
#define ID_DIAL_HOME                32787
#define ID_DIAL_BUSINESS            32788
#define ID_EMAIL                    32789

// Commands of the grid list control's header menu
#define ID_GRID_COLUMN_FORMAT       32801
#define ID_GRID_CUSTOMIZE_COLUMNS   32802
#define ID_GRID_SORT_ASCENDING      32803
#define ID_GRID_SORT_DESCENDING     32804

// Framework commands
#define ID_FILE_NEW                 57600
#define ID_FILE_OPEN                57601
#define ID_FILE_SAVE                57603
#define ID_FILE_PRINT_SETUP         57606
#define ID_FILE_PRINT               57607
#define ID_EDIT_COPY                57634
#define ID_EDIT_CUT                 57635
#define ID_EDIT_PASTE               57637
#define ID_EDIT_UNDO                57643
#define ID_EDIT_REDO                57644
#define ID_APP_ABOUT                57664
#define ID_APP_EXIT                 57665
#define ID_NEXT_PANE                57680
#define ID_PREV_PANE                57681
#define ID_VIEW_TOOLBAR             59392
#define ID_VIEW_STATUS_BAR          59393
#define ID_ESCAPE                   32768

// Controls
#define IDC_LIST                    1000
#define IDC_ABOUT_TEXT              1033
#define IDC_LINK                    1036
#define AFX_IDW_TOOLBAR             59392
#define AFX_IDW_STATUS_BAR          59393
