#include "res/strings.h"

#include "res/resource.h"

#include <array>
#include <utility>

namespace res {
namespace {

constexpr std::string_view kAboutText =
    "Pelmora book helps you look up your addresses\r\n"
    "from the system tray. \r\n"
    "It is quite useful in that way \u2018cause it stays out\r\n"
    "of the way and is easily accessible when needed. \r\n"
    "Double clicking on the URL will start the default \r\n"
    "web browser and take you to that URL. \r\n"
    "Double clicking on the phone number will dial\r\n"
    "that number. \r\n"
    "Every column supports sorting and can be\r\n"
    "customized to your needs. \r\n"
    "Preview will display the notes associated with each\r\n"
    "record. \r\n"
    "This program can also import Comma Separated Values\r\n"
    "(*csv) text files of Outlook Express. \r\n"
    "\r\n"
    "\r\n"
    "*** Legal Stuff  ***\r\n"
    " \r\n"
    "\r\n"
    " \r\n";

constexpr std::pair<int, std::string_view> kStrings[] = {
    {IDP_OLE_INIT_FAILED, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {IDR_MAINFRAME, "Pelmora\n\nPelmor\n\n\nPelmora.Document\nPelmor Document"},
    {IDS_APP_TITLE, "Pelmora"},
    {IDS_IDLEMESSAGE, "Ready"},
    {IDS_ABOUT_TEXT, kAboutText},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_FILE_NEW, "Add a new Contact\nNew"},
    {ID_PROPERTIES, "Show Properties\nProperties"},
    {ID_DELETE, "Delete Contact\nDelete"},
    {ID_EMAIL, "Send an e-mail\nE-Mail"},
    {ID_DIAL, "Dial Phone Number\nDial"},
    {ID_DIAL_HOME, "Dial home number."},
    {ID_DIAL_BUSINESS, "Dial Business Number."},
    {ID_VIEW_NOTES, "View Notes\nNotes"},
    {ID_PLACE_IN_TRAY, "Place in Tray\nPlace in Tray"},
    {ID_FILE_IMPORT, "Import a comma seprated address file"},
    {ID_DISPLAY_PELMORA, "Show the Pelmora window\nDisplay Pelmora"},
    {ID_VIEW_CUSTOMIZE_HEADER, "Choose and order the columns of the list\nCustomize Header"},
    {ID_VIEW_HEADER_FORMAT, "Change the labels, widths and formats of the columns\nHeader Format"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_VIEW_START_AT_LOGIN, "Start Pelmora hidden in the tray when you log in\nStart at Login"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
};

std::string_view Line(int id, int index)
{
    std::string_view text = String(id);
    const auto newline = text.find('\n');
    if (index == 0)
        return newline == std::string_view::npos ? text : text.substr(0, newline);
    return newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
}

} // namespace

std::string_view String(int id)
{
    for (const auto& [key, text] : kStrings)
        if (key == id)
            return text;
    return {};
}

std::string_view StatusText(int id) { return Line(id, 0); }
std::string_view TooltipText(int id) { return Line(id, 1); }

} // namespace res

#include <QtCore/qglobal.h>

static void InitPelmoraResources() { Q_INIT_RESOURCE(pelmora); }

namespace res {
void InitResources()
{
    static const bool done = (InitPelmoraResources(), true);
    (void)done;
}
} // namespace res
