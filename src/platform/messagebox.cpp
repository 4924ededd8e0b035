/*
 * Turns flag-style message box calls into modal QMessageBox dialogs and maps the clicked button
 * back to an answer code. Caption and hook live in function-local statics, shared by all calls. An
 * installed hook is asked before a box is built, and its return value becomes the answer
 * unchanged. Exceptions are turned into text and take the same path.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <new>

namespace msgbox {
namespace {

QString& CaptionText()
{
    static QString caption = QStringLiteral("Pelmora");
    return caption;
}

Hook& TestHook()
{
    static Hook hook;
    return hook;
}

QMessageBox::Icon IconFor(unsigned flags)
{
    // The icon is one value, compared whole: 0x30 (warning) also contains the bits of 0x10 and
    // 0x20. MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 is 0x134, which leaves 0x30.
    switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

void SetCaption(const QString& caption) { CaptionText() = caption; }
QString Caption() { return CaptionText(); }
// An empty hook brings the real boxes back.
void SetTestHook(Hook hook) { TestHook() = std::move(hook); }

int Show(const QString& text, unsigned flags, QWidget* parent)
{
    if (TestHook())
        return TestHook()(Request{text, Caption(), flags});

    QMessageBox box(IconFor(flags), Caption(), text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    const bool yesNo = (flags & 0x0F) == MB_YESNO;
    const bool okCancel = (flags & 0x0F) == MB_OKCANCEL;
    QPushButton* first = box.addButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    QPushButton* second = nullptr;
    if (yesNo)
        second = box.addButton(QMessageBox::No);
    else if (okCancel)
        second = box.addButton(QMessageBox::Cancel);
    // MB_DEFBUTTON2 has no effect on a box with a single button.
    box.setDefaultButton((flags & MB_DEFBUTTON2) && second ? second : first);
    if (second)
        box.setEscapeButton(second);
    box.exec();
    if (box.clickedButton() == first)
        return yesNo ? IDYES : IDOK;
    if (second && box.clickedButton() == second)
        return yesNo ? IDNO : IDCANCEL;
    // With no click recorded the answer is the declining one, or IDOK when OK is the only button.
    return yesNo ? IDNO : (okCancel ? IDCANCEL : IDOK);
}

QString ExceptionText(const std::exception& exception)
{
    if (dynamic_cast<const std::bad_alloc*>(&exception))
        return QCoreApplication::translate("msgbox", "Out of memory.");
    return QString::fromLocal8Bit(exception.what());
}

void ShowException(const std::exception& exception) { Show(ExceptionText(exception), MB_ICONERROR); }

} // namespace msgbox
