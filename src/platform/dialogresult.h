#pragma once
// The ids of the buttons that end a dialog or a message box, which are also the
// answers such a box returns. Dialogs bring them into their own scope with
// `using enum dialog::Result;` so that `CSomeDlg::IDOK` keeps working.

namespace dialog {

enum Result : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

} // namespace dialog
