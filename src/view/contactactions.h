#pragma once
// The actions on a contact: dialling its numbers, mailing it, opening its web
// pages; as commands on the selected contact and as double-click actions of a cell.

#include <QString>

class CPerson;

namespace contactactions {

// Results of a dial on a desktop without a dialler: the first attempt, then every later one.
constexpr int kTelephonyUnavailable = static_cast<int>(0x80000049u);
constexpr int kTelephonyNotBound = -16;

// Hands a call to the desktop's dialler, which is looked for on the first dial and
// never again in this process: 0 when the dialler took the request.
int DialNumber(const QString& number, const QString& app, const QString& party, const QString& comment);
// Forgets the dialler found (or not found) by the first dial, for tests.
void ResetTelephonyForTest();

// Whether command 32786..32789 or Dial Mobile is enabled for the selected contact (none: null).
bool IsEnabled(int commandId, const CPerson* selected);
// Runs command 32786..32789 or Dial Mobile on the selected contact; false for any other command.
// A refused dial shows "Unable to dial the number".
bool Run(int commandId, const CPerson* selected);

void OnDialHome(const CPerson& person);
void OnDialBusiness(const CPerson& person);
void OnDial(const CPerson& person);
void OnDialMobile(const CPerson& person);
// Dials the first non-empty of the home, business and mobile numbers.
void OnDialFirstPhone(const CPerson& person);
void OnEMail(const CPerson& person);

// The double-click action of a cell of column columnId holding text, on the row's
// contact: true when it acted, false when the caller opens the property sheet
// instead (an empty text, or a column without an action).
bool OnCellDoubleClick(int columnId, const QString& text, const CPerson& person);

} // namespace contactactions
