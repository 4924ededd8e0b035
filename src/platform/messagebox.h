#pragma once
// MessageBox: the program's message boxes (caption "Pelmora"), with a hook that
// lets tests answer instead of a person.

#include "platform/dialogresult.h"

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace msgbox {

// Button sets, icons and default-button choices, combinable as in the original API.
enum Flags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};

// Answers.
using Answer = dialog::Result;
using enum dialog::Result;

struct Request {
    QString text;
    QString caption;
    unsigned flags = MB_OK;
};

// Shows text modally over parent (the active window when null) and returns the answer.
int Show(const QString& text, unsigned flags = MB_OK, QWidget* parent = nullptr);

// The text that reports exception (the system's "Out of memory." when memory ran out).
QString ExceptionText(const std::exception& exception);
// Shows that text as an error: the report of a failure nobody else caught.
void ShowException(const std::exception& exception);

// The caption of every box; "Pelmora" unless changed.
void SetCaption(const QString& caption);
QString Caption();

// While a hook is set, Show asks it instead of showing a box.
using Hook = std::function<int(const Request&)>;
void SetTestHook(Hook hook);

} // namespace msgbox
