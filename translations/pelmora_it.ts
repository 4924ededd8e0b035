<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>AutostartCommand</name>
    <message>
        <source>Unable to change %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Pelmora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelmora Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CBusinessPage</name>
    <message>
        <source>Business</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co&amp;mpany:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Street Add&amp;ress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cit&amp;y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;State/Province:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Zip Code:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co&amp;untry:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Job Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Department:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Office:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pho&amp;ne:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fa&amp;x:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;ager:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Business &amp;Web Page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter business-related information about this contact here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGridColumnFormatDlg</name>
    <message>
        <source>Column format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free &amp;fields:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Label:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label &amp;2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignment:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop down list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numeric</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a whole number of characters as the width.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a width between 0 and %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGridColumnsDlg</name>
    <message>
        <source>Customize columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Free columns:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Shown columns and order:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add -&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;- &amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&apos; necessario inserire almeno una colonna ..</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGridListCtrl</name>
    <message>
        <source>Sort ascending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort descending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customize header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header format</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CHomePage</name>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Street Add&amp;ress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cit&amp;y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;State/Province:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Zip Code:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co&amp;untry:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pho&amp;ne:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fa&amp;x:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce&amp;llular:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal &amp;Web Page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter home-related information about this contact here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLinkLabel</name>
    <message>
        <source>Unable to open hyperlink:

</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Dial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place in Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More Buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll Lock</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPelmoraView</name>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm delete of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPersonPropSheet</name>
    <message>
        <source>Properties</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPersonalPage</name>
    <message>
        <source>Personal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;First:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mi&amp;ddle:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Last:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dis&amp;play:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nickname:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter personal information about this contact here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContactActions</name>
    <message>
        <source>Unable to dial the number</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderCtrl</name>
    <message>
        <source>Column headers</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListCtrl</name>
    <message>
        <source>Column %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Properties	Alt+Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at &amp;Login in the Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Customize Header...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Header Format...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dial &amp;Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dial &amp;Business</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Dial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;E-Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Pelmora...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Display Pelmora...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelmora

Pelmor


Pelmora.Document
Pelmor Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelmora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NUM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a new Contact
New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Properties
Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Contact
Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send an e-mail
E-Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dial Phone Number
Dial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dial home number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dial Business Number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Notes
Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place in Tray
Place in Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a comma seprated address file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the Pelmora window
Display Pelmora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose and order the columns of the list
Customize Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the labels, widths and formats of the columns
Header Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an existing document
Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the active document
Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Pelmora hidden in the tray when you log in
Start at Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo the last action
Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to the next window pane
Next Pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelmora book helps you look up your addresses
from the system tray. 
It is quite useful in that way ‘cause it stays out
of the way and is easily accessible when needed. 
Double clicking on the URL will start the default 
web browser and take you to that URL. 
Double clicking on the phone number will dial
that number. 
Every column supports sorting and can be
customized to your needs. 
Preview will display the notes associated with each
record. 
This program can also import Comma Separated Values
(*csv) text files of Outlook Express. 


*** Legal Stuff  ***
 

 
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message>
        <source>The specified file was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The specified path was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The operating system denied
access to the specified file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The filename association is
incomplete or invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no application associated
with the given filename extension.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Error (%1) occurred.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
