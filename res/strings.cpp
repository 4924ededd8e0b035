/*
 * Resolves numeric resource ids to texts through one constant table and hands them out in two
 * forms: raw UTF-8 views and translated QStrings. Both forms start at String; the raw path then
 * cuts command strings at their first line feed, while the translated path sends the whole string
 * through Translated and cuts the result. The views point at literals or at a static string, so
 * callers may keep them without owning anything. A separate function at the end registers the
 * bundled Qt resources and shares no state with the lookups.
 */
#include "res/strings.h"

#include "res/resource.h"

#include <QCoreApplication>

#include <array>
#include <string>
#include <utility>

namespace res {
namespace {

// Written with line feeds, which the translation tools keep; the table holds it
// with CR LF line ends (AboutTextCrLf).
constexpr std::string_view kAboutText = QT_TRANSLATE_NOOP("Strings",
    "Pelmora book helps you look up your addresses\n"
    "from the system tray. \n"
    "It is quite useful in that way ‘cause it stays out\n"
    "of the way and is easily accessible when needed. \n"
    "Double clicking on the URL will start the default \n"
    "web browser and take you to that URL. \n"
    "Double clicking on the phone number will dial\n"
    "that number. \n"
    "Every column supports sorting and can be\n"
    "customized to your needs. \n"
    "Preview will display the notes associated with each\n"
    "record. \n"
    "This program can also import Comma Separated Values\n"
    "(*csv) text files of Outlook Express. \n"
    "\n"
    "\n"
    "*** Legal Stuff  ***\n"
    " \n"
    "\n"
    " \n");

// QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it unchanged, so the
// context "Strings" here must match the one Text passes at run time. The entry for IDS_ABOUT_TEXT
// is empty because String answers that id before it scans the table.
constexpr std::pair<int, std::string_view> kStrings[] = {
    {IDP_OLE_INIT_FAILED, QT_TRANSLATE_NOOP("Strings", "OLE initialization failed.  Make sure that the OLE libraries are the correct version.")},
    {IDR_MAINFRAME, QT_TRANSLATE_NOOP("Strings", "Pelmora\n\nPelmor\n\n\nPelmora.Document\nPelmor Document")},
    {IDS_APP_TITLE, QT_TRANSLATE_NOOP("Strings", "Pelmora")},
    {IDS_IDLEMESSAGE, QT_TRANSLATE_NOOP("Strings", "Ready")},
    {IDS_ABOUT_TEXT, {}},
    {ID_INDICATOR_CAPS, QT_TRANSLATE_NOOP("Strings", "CAP")},
    {ID_INDICATOR_NUM, QT_TRANSLATE_NOOP("Strings", "NUM")},
    {ID_INDICATOR_SCRL, QT_TRANSLATE_NOOP("Strings", "SCRL")},
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("Strings", "Add a new Contact\nNew")},
    {ID_PROPERTIES, QT_TRANSLATE_NOOP("Strings", "Show Properties\nProperties")},
    {ID_DELETE, QT_TRANSLATE_NOOP("Strings", "Delete Contact\nDelete")},
    {ID_EMAIL, QT_TRANSLATE_NOOP("Strings", "Send an e-mail\nE-Mail")},
    {ID_DIAL, QT_TRANSLATE_NOOP("Strings", "Dial Phone Number\nDial")},
    {ID_DIAL_HOME, QT_TRANSLATE_NOOP("Strings", "Dial home number.")},
    {ID_DIAL_BUSINESS, QT_TRANSLATE_NOOP("Strings", "Dial Business Number.")},
    {ID_DIAL_MOBILE, QT_TRANSLATE_NOOP("Strings", "Dial Mobile Number.")},
    {ID_FIND_CONTACT, QT_TRANSLATE_NOOP("Strings", "Find a contact in a small window and act on it\nFind Contact")},
    {ID_EDIT_FIND, QT_TRANSLATE_NOOP("Strings", "Show only the contacts that match a search text\nFind")},
    {ID_VIEW_NOTES, QT_TRANSLATE_NOOP("Strings", "View Notes\nNotes")},
    {ID_PLACE_IN_TRAY, QT_TRANSLATE_NOOP("Strings", "Place in Tray\nPlace in Tray")},
    {ID_FILE_IMPORT, QT_TRANSLATE_NOOP("Strings", "Import a comma seprated address file")},
    {ID_DISPLAY_PELMORA, QT_TRANSLATE_NOOP("Strings", "Show the Pelmora window\nDisplay Pelmora")},
    {ID_VIEW_CUSTOMIZE_HEADER, QT_TRANSLATE_NOOP("Strings", "Choose and order the columns of the list\nCustomize Header")},
    {ID_VIEW_HEADER_FORMAT, QT_TRANSLATE_NOOP("Strings", "Change the labels, widths and formats of the columns\nHeader Format")},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("Strings", "Open an existing document\nOpen")},
    {ID_FILE_SAVE, QT_TRANSLATE_NOOP("Strings", "Save the active document\nSave")},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("Strings", "Display program information, version number and copyright\nAbout")},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("Strings", "Quit the application; prompts to save documents\nExit")},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("Strings", "Show or hide the toolbar\nToggle ToolBar")},
    {ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("Strings", "Show or hide the status bar\nToggle StatusBar")},
    {ID_VIEW_START_AT_LOGIN, QT_TRANSLATE_NOOP("Strings", "Start Pelmora hidden in the tray when you log in\nStart at Login")},
    {ID_EDIT_COPY, QT_TRANSLATE_NOOP("Strings", "Copy the selection and put it on the Clipboard\nCopy")},
    {ID_EDIT_CUT, QT_TRANSLATE_NOOP("Strings", "Cut the selection and put it on the Clipboard\nCut")},
    {ID_EDIT_PASTE, QT_TRANSLATE_NOOP("Strings", "Insert Clipboard contents\nPaste")},
    {ID_EDIT_UNDO, QT_TRANSLATE_NOOP("Strings", "Undo the last action\nUndo")},
    {ID_EDIT_REDO, QT_TRANSLATE_NOOP("Strings", "Redo the previously undone action\nRedo")},
    {ID_NEXT_PANE, QT_TRANSLATE_NOOP("Strings", "Switch to the next window pane\nNext Pane")},
    // Exchange
    {ID_FILE_EXPORT_VCARD, QT_TRANSLATE_NOOP("Strings", "Export contacts as a vCard file for phones and other address books\nExport vCard")},
    {ID_FILE_EXPORT_CSV, QT_TRANSLATE_NOOP("Strings", "Export contacts as a comma separated file\nExport CSV")},
    {ID_FILE_SYNC_FOLDER, QT_TRANSLATE_NOOP("Strings", "Keep the contacts in step with a folder of vCard files that a sync tool shares\nSync Folder")},
};

// The converted text is built on the first call and kept in a function-local static. That is what
// lets a view be returned: a view of a plain local string would dangle.
std::string_view AboutTextCrLf()
{
    static const std::string text = [] {
        std::string crlf;
        for (char c : kAboutText) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        return crlf;
    }();
    return text;
}

// Cuts at the first line feed only. "Add a new Contact\nNew" has it at position 17, so index 0
// gives the 17 characters before it and index 1 gives "New". Any index other than 0 means
// everything after that line feed, further line feeds included. Without a line feed, as in "Dial
// home number.", index 0 gives the whole text and index 1 an empty view.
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
    if (id == IDS_ABOUT_TEXT)
        return AboutTextCrLf();
    // A linear scan in which the first match wins, so a second entry with the same id would never
    // be reached.
    for (const auto& [key, text] : kStrings)
        if (key == id)
            return text;
    return {};
}

std::string_view StatusText(int id) { return Line(id, 0); }
std::string_view TooltipText(int id) { return Line(id, 1); }

// Looks source up in the loaded catalogues under a key with plain line feeds, then restores the
// line ends that source had. The std::string copy is needed twice over: the key is edited, and
// translate takes a null-terminated string, which a string_view doesn't promise.
QString Translated(const char* context, std::string_view source)
{
    // An id without a table entry arrives here as an empty view and ends as a null QString,
    // without a catalogue lookup.
    if (source.empty())
        return {};
    // Catalogues hold texts with line feeds; a CR LF text is looked up as such.
    std::string key(source);
    // Must be noted before the loop below, which removes the evidence from key.
    const bool crlf = key.find("\r\n") != std::string::npos;
    // Erasing the CR leaves at on the LF, so the search resumes there: "a\r\nb" is found at 1,
    // becomes "a\nb", and the next find ends the loop. A CR without a following LF stays.
    for (std::size_t at = key.find("\r\n"); at != std::string::npos; at = key.find("\r\n", at))
        key.erase(at, 1);
    QString translated = QCoreApplication::translate(context, key.c_str());
    // translate hands back the key itself when no catalogue has it. Source is then returned as it
    // came, with its CR LF intact, so there is nothing to restore.
    if (translated == QString::fromUtf8(key))
        return QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size()));
    if (crlf)
        translated.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return translated;
}

QString Text(int id) { return Translated("Strings", String(id)); }

// The cut comes after translation, so a translated command string must keep its line feed; without
// one the whole text becomes the status tip and ToolTip returns nothing.
QString StatusTip(int id) { return Text(id).section(QLatin1Char('\n'), 0, 0); }

QString ToolTip(int id)
{
    const QString text = Text(id);
    return text.contains(QLatin1Char('\n')) ? text.section(QLatin1Char('\n'), 1) : QString();
}

} // namespace res

#include <QtCore/qglobal.h>

// Stays outside namespace res because Q_INIT_RESOURCE declares an external function, which inside
// a namespace would name a different symbol and fail to link.
static void InitPelmoraResources() { Q_INIT_RESOURCE(pelmora); }

namespace res {
void InitResources()
{
    // The static initializer makes repeated calls harmless: registration runs on the first one
    // only. The comma expression supplies a value, since the registering function returns void.
    static const bool done = (InitPelmoraResources(), true);
    (void)done;
}
} // namespace res
