#pragma once
// Commands of the grid's own menus, and the picture strip that shows them. The host
// program names the same numbers in its resource ids (its Edit commands are these).

inline constexpr int ID_GRID_COLUMN_FORMAT = 32801, ID_GRID_CUSTOMIZE_COLUMNS = 32802, ID_GRID_SORT_ASCENDING = 32803,
                     ID_GRID_SORT_DESCENDING = 32804;
inline constexpr int ID_GRID_EDIT_COPY = 57634, ID_GRID_EDIT_CUT = 57635, ID_GRID_EDIT_PASTE = 57637,
                     ID_GRID_EDIT_UNDO = 57643;
// The picture strip of those commands.
inline constexpr int IDR_GRID_TOOLBAR = 129;
