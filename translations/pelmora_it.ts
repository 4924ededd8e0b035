<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>AutoSave</name>
    <message>
        <source>The file is read-only or no longer exists.</source>
        <translation>Il file è di sola lettura o non esiste più.</translation>
    </message>
    <message>
        <source>Your changes could not be saved to %1: %2</source>
        <translation>Non è stato possibile salvare le modifiche in %1: %2</translation>
    </message>
    <message>
        <source>Your changes could not be saved to %1:
%2

They are kept in memory; the next change tries again.</source>
        <translation>Non è stato possibile salvare le modifiche in %1:
%2

Restano in memoria; la prossima modifica riprova a salvarle.</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>Unable to create %1.</source>
        <translation>Impossibile creare %1.</translation>
    </message>
</context>
<context>
    <name>AutostartCommand</name>
    <message>
        <source>Unable to change %1.
%2</source>
        <translation>Impossibile modificare %1.
%2</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Pelmora</source>
        <translation>Informazioni su Pelmora</translation>
    </message>
    <message>
        <source>Pelmora Version %1</source>
        <translation>Pelmora versione %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CBusinessPage</name>
    <message>
        <source>Business</source>
        <translation>Lavoro</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Vai</translation>
    </message>
    <message>
        <source>Co&amp;mpany:</source>
        <translation>A&amp;zienda:</translation>
    </message>
    <message>
        <source>Street Add&amp;ress:</source>
        <translation>In&amp;dirizzo:</translation>
    </message>
    <message>
        <source>Cit&amp;y:</source>
        <translation>&amp;Città:</translation>
    </message>
    <message>
        <source>&amp;State/Province:</source>
        <translation>Provincia/&amp;Stato:</translation>
    </message>
    <message>
        <source>&amp;Zip Code:</source>
        <translation>C&amp;AP:</translation>
    </message>
    <message>
        <source>Co&amp;untry:</source>
        <translation>Pa&amp;ese:</translation>
    </message>
    <message>
        <source>&amp;Job Title:</source>
        <translation>&amp;Qualifica:</translation>
    </message>
    <message>
        <source>&amp;Department:</source>
        <translation>&amp;Reparto:</translation>
    </message>
    <message>
        <source>&amp;Office:</source>
        <translation>&amp;Ufficio:</translation>
    </message>
    <message>
        <source>Pho&amp;ne:</source>
        <translation>&amp;Telefono:</translation>
    </message>
    <message>
        <source>Fa&amp;x:</source>
        <translation>Fa&amp;x:</translation>
    </message>
    <message>
        <source>P&amp;ager:</source>
        <translation>Cerca&amp;persone:</translation>
    </message>
    <message>
        <source>Business &amp;Web Page:</source>
        <translation>Pagina &amp;Web di lavoro:</translation>
    </message>
    <message>
        <source>Enter business-related information about this contact here.</source>
        <translation>Inserire qui le informazioni di lavoro di questo contatto.</translation>
    </message>
</context>
<context>
    <name>CFindBox</name>
    <message>
        <source>Find (Ctrl+F)</source>
        <translation>Trova (Ctrl+F)</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Trova</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Cancella</translation>
    </message>
</context>
<context>
    <name>CGridColumnFormatDlg</name>
    <message>
        <source>Column format</source>
        <translation>Formato colonna</translation>
    </message>
    <message>
        <source>Free &amp;fields:</source>
        <translation>Campi &amp;liberi:</translation>
    </message>
    <message>
        <source>&amp;Format:</source>
        <translation>&amp;Formato:</translation>
    </message>
    <message>
        <source>&amp;Label:</source>
        <translation>&amp;Etichetta:</translation>
    </message>
    <message>
        <source>Label &amp;2:</source>
        <translation>Etichetta &amp;2:</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>Larghezza:</translation>
    </message>
    <message>
        <source>chars</source>
        <translation>caratteri</translation>
    </message>
    <message>
        <source>Alignment:</source>
        <translation>Allineamento:</translation>
    </message>
    <message>
        <source>&amp;left</source>
        <translation>a &amp;sinistra</translation>
    </message>
    <message>
        <source>&amp;center</source>
        <translation>al &amp;centro</translation>
    </message>
    <message>
        <source>&amp;right</source>
        <translation>a &amp;destra</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Drop list</source>
        <translation>Elenco a discesa</translation>
    </message>
    <message>
        <source>Drop down list</source>
        <translation>Casella combinata</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Numeric</source>
        <translation>Numerico</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>Please enter a whole number of characters as the width.</source>
        <translation>Inserire come larghezza un numero intero di caratteri.</translation>
    </message>
    <message>
        <source>Please enter a width between 0 and %1 characters.</source>
        <translation>Inserire una larghezza compresa tra 0 e %1 caratteri.</translation>
    </message>
</context>
<context>
    <name>CGridColumnsDlg</name>
    <message>
        <source>Customize columns</source>
        <translation>Personalizza colonne</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>&amp;Free columns:</source>
        <translation>Colonne &amp;libere:</translation>
    </message>
    <message>
        <source>&amp;Shown columns and order:</source>
        <translation>Colonne &amp;mostrate e ordine:</translation>
    </message>
    <message>
        <source>&amp;Add -&gt;</source>
        <translation>&amp;Aggiungi -&gt;</translation>
    </message>
    <message>
        <source>&lt;- &amp;Remove</source>
        <translation>&lt;- &amp;Rimuovi</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Sposta &amp;su</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Sposta &amp;giù</translation>
    </message>
    <message>
        <source>E&apos; necessario inserire almeno una colonna ..</source>
        <translation>E&apos; necessario inserire almeno una colonna ..</translation>
    </message>
</context>
<context>
    <name>CGridListCtrl</name>
    <message>
        <source>Sort ascending</source>
        <translation>Ordine crescente</translation>
    </message>
    <message>
        <source>Sort descending</source>
        <translation>Ordine decrescente</translation>
    </message>
    <message>
        <source>Customize header</source>
        <translation>Personalizza intestazione</translation>
    </message>
    <message>
        <source>Header format</source>
        <translation>Formato intestazione</translation>
    </message>
</context>
<context>
    <name>CHomePage</name>
    <message>
        <source>Home</source>
        <translation>Casa</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Vai</translation>
    </message>
    <message>
        <source>Street Add&amp;ress:</source>
        <translation>In&amp;dirizzo:</translation>
    </message>
    <message>
        <source>Cit&amp;y:</source>
        <translation>&amp;Città:</translation>
    </message>
    <message>
        <source>&amp;State/Province:</source>
        <translation>Provincia/&amp;Stato:</translation>
    </message>
    <message>
        <source>&amp;Zip Code:</source>
        <translation>C&amp;AP:</translation>
    </message>
    <message>
        <source>Co&amp;untry:</source>
        <translation>Pa&amp;ese:</translation>
    </message>
    <message>
        <source>Pho&amp;ne:</source>
        <translation>&amp;Telefono:</translation>
    </message>
    <message>
        <source>Fa&amp;x:</source>
        <translation>Fa&amp;x:</translation>
    </message>
    <message>
        <source>Ce&amp;llular:</source>
        <translation>Ce&amp;llulare:</translation>
    </message>
    <message>
        <source>Personal &amp;Web Page:</source>
        <translation>Pagina &amp;Web personale:</translation>
    </message>
    <message>
        <source>Enter home-related information about this contact here.</source>
        <translation>Inserire qui le informazioni sull&apos;abitazione di questo contatto.</translation>
    </message>
</context>
<context>
    <name>CImportColumnsDlg</name>
    <message>
        <source>Skip</source>
        <translation>Ignora</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Import Columns</source>
        <translation>Colonne da importare</translation>
    </message>
    <message>
        <source>Pelmora does not know the columns of this file. Choose the field each column fills, or Skip to leave it out.</source>
        <translation>Pelmora non conosce le colonne di questo file. Scegliere il campo che ogni colonna riempie, oppure Ignora per tralasciarla.</translation>
    </message>
    <message>
        <source>Field for %1</source>
        <translation>Campo per %1</translation>
    </message>
    <message>
        <source>Columns of the file</source>
        <translation>Colonne del file</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Colonna</translation>
    </message>
    <message>
        <source>First value</source>
        <translation>Primo valore</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Campo</translation>
    </message>
</context>
<context>
    <name>CLinkLabel</name>
    <message>
        <source>Unable to open hyperlink:

</source>
        <translation>Impossibile aprire il collegamento:

</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Dial</source>
        <translation>Componi</translation>
    </message>
    <message>
        <source>Place in Tray</source>
        <translation>Nell&apos;area di notifica</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra degli strumenti</translation>
    </message>
    <message>
        <source>More Buttons</source>
        <translation>Altri pulsanti</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Bloc Maiusc</translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation>Bloc Num</translation>
    </message>
    <message>
        <source>Scroll Lock</source>
        <translation>Bloc Scorr</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Trova</translation>
    </message>
</context>
<context>
    <name>CPelmoraApp</name>
    <message>
        <source>When your last session ended, your contacts could not be saved to their file. They were written to:
%1

Open that file with Ctrl+O to get them back.</source>
        <translation>Al termine dell&apos;ultima sessione non è stato possibile salvare i contatti nel loro file. Sono stati scritti in:
%1

Aprire quel file con Ctrl+O per recuperarli.</translation>
    </message>
    <message>
        <source>Unable to create %1.
%2</source>
        <translation>Impossibile creare %1.
%2</translation>
    </message>
    <message>
        <source>Cannot open %1.
%2</source>
        <translation>Impossibile aprire %1.
%2</translation>
    </message>
    <message>
        <source>Unable to load pelmora icon.</source>
        <translation>Impossibile caricare l&apos;icona di Pelmora.</translation>
    </message>
</context>
<context>
    <name>CPelmoraDoc</name>
    <message>
        <source>The damaged file could not be kept as %1, so it was not replaced:
%2</source>
        <translation>Non è stato possibile conservare il file danneggiato come %1, quindi non è stato sostituito:
%2</translation>
    </message>
    <message>
        <source>Unable to save %1:
%2</source>
        <translation>Impossibile salvare %1:
%2</translation>
    </message>
    <message>
        <source>The save was cancelled.</source>
        <translation>Il salvataggio è stato annullato.</translation>
    </message>
    <message>
        <source>Your contacts could not be saved to %1:
%2

Close without saving? Your changes will be lost.</source>
        <translation>Non è stato possibile salvare i contatti in %1:
%2

Chiudere senza salvare? Le modifiche andranno perse.</translation>
    </message>
    <message>
        <source>Import file could not be opened</source>
        <translation>Impossibile aprire il file da importare</translation>
    </message>
    <message>
        <source>Importing %1...</source>
        <translation>Importazione di %1...</translation>
    </message>
    <message>
        <source>An error occurred while reading %1.</source>
        <translation>Si è verificato un errore durante la lettura di %1.</translation>
    </message>
    <message>
        <source>There is not enough memory to import all of %1.</source>
        <translation>Memoria insufficiente per importare tutto %1.</translation>
    </message>
    <message>
        <source>Import of %1 contacts</source>
        <translation>Importazione di %1 contatti</translation>
    </message>
    <message>
        <source>New Contact</source>
        <translation>Nuovo contatto</translation>
    </message>
    <message>
        <source>Delete of %1</source>
        <translation>Eliminazione di %1</translation>
    </message>
    <message>
        <source>Edit of %1</source>
        <translation>Modifica di %1</translation>
    </message>
    <message>
        <source>Undid %1</source>
        <translation>Annullato: %1</translation>
    </message>
    <message>
        <source>Redid %1</source>
        <translation>Ripetuto: %1</translation>
    </message>
    <message>
        <source>Imported %1 contacts from %2</source>
        <translation>Importati %1 contatti da %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 e altri %2</translation>
    </message>
    <message>
        <source>%1; not imported: %2</source>
        <translation>%1; non importati: %2</translation>
    </message>
    <message>
        <source>%1 added</source>
        <translation>aggiunti %1</translation>
    </message>
    <message>
        <source>%1 changed</source>
        <translation>modificati %1</translation>
    </message>
    <message>
        <source>%1 removed</source>
        <translation>rimossi %1</translation>
    </message>
    <message>
        <source>Synced: %1</source>
        <translation>Sincronizzazione: %1</translation>
    </message>
</context>
<context>
    <name>CPelmoraView</name>
    <message>
        <source>Contacts</source>
        <translation>Contatti</translation>
    </message>
    <message>
        <source>Confirm delete of %1</source>
        <translation>Confermare l&apos;eliminazione di %1</translation>
    </message>
    <message>
        <source>%1 of %2 contacts</source>
        <translation>%1 di %2 contatti</translation>
    </message>
    <message>
        <source>the clipboard</source>
        <translation>gli Appunti</translation>
    </message>
</context>
<context>
    <name>CPersonPropSheet</name>
    <message>
        <source>Properties</source>
        <translation>Proprietà</translation>
    </message>
</context>
<context>
    <name>CPersonalPage</name>
    <message>
        <source>Personal</source>
        <translation>Personale</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>&amp;First:</source>
        <translation>&amp;Nome:</translation>
    </message>
    <message>
        <source>Mi&amp;ddle:</source>
        <translation>Secon&amp;do nome:</translation>
    </message>
    <message>
        <source>&amp;Last:</source>
        <translation>&amp;Cognome:</translation>
    </message>
    <message>
        <source>Dis&amp;play:</source>
        <translation>Visualizza&amp;to:</translation>
    </message>
    <message>
        <source>&amp;Nickname:</source>
        <translation>So&amp;prannome:</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Enter personal information about this contact here.</source>
        <translation>Inserire qui le informazioni personali di questo contatto.</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>N&amp;ote</translation>
    </message>
</context>
<context>
    <name>CQuickFindWnd</name>
    <message>
        <source>Find Contact</source>
        <translation>Trova contatto</translation>
    </message>
    <message>
        <source>Name, e-mail or phone</source>
        <translation>Nome, e-mail o telefono</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefono</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Corrispondenze</translation>
    </message>
</context>
<context>
    <name>CSyncFolderDlg</name>
    <message>
        <source>&amp;Keep the contacts in step with this folder:</source>
        <translation>&amp;Mantieni i contatti allineati con questa cartella:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Sfoglia...</translation>
    </message>
    <message>
        <source>Sync Folder</source>
        <translation>Cartella di sincronizzazione</translation>
    </message>
    <message>
        <source>Sync folder</source>
        <translation>Cartella di sincronizzazione</translation>
    </message>
    <message>
        <source>Each contact is kept there as a vCard file of its own, and changes made to those files (by a sync tool such as vdirsyncer) come back into Pelmora.</source>
        <translation>Ogni contatto vi è conservato in un file vCard a sé, e le modifiche fatte a quei file (da uno strumento di sincronizzazione come vdirsyncer) tornano in Pelmora.</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder.</source>
        <translation>%1 è un file, non una cartella.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Make it?</source>
        <translation>La cartella %1 non esiste. Crearla?</translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation>Non è stato possibile creare la cartella %1.</translation>
    </message>
</context>
<context>
    <name>Columns</name>
    <message>
        <source>First Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Cognome</translation>
    </message>
    <message>
        <source>Middle Name</source>
        <translation>Secondo nome</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome visualizzato</translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation>Soprannome</translation>
    </message>
    <message>
        <source>E-mail Address</source>
        <translation>Indirizzo e-mail</translation>
    </message>
    <message>
        <source>Home Street</source>
        <translation>Via (casa)</translation>
    </message>
    <message>
        <source>Home City</source>
        <translation>Città (casa)</translation>
    </message>
    <message>
        <source>Home Postal Code</source>
        <translation>CAP (casa)</translation>
    </message>
    <message>
        <source>Home State</source>
        <translation>Provincia (casa)</translation>
    </message>
    <message>
        <source>Home Country</source>
        <translation>Paese (casa)</translation>
    </message>
    <message>
        <source>Home Phone</source>
        <translation>Telefono casa</translation>
    </message>
    <message>
        <source>Home Fax</source>
        <translation>Fax casa</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>Cellulare</translation>
    </message>
    <message>
        <source>Personal Web Page</source>
        <translation>Pagina web personale</translation>
    </message>
    <message>
        <source>Business Street</source>
        <translation>Via (lavoro)</translation>
    </message>
    <message>
        <source>Business City</source>
        <translation>Città (lavoro)</translation>
    </message>
    <message>
        <source>Business Postal Code</source>
        <translation>CAP (lavoro)</translation>
    </message>
    <message>
        <source>Business State</source>
        <translation>Provincia (lavoro)</translation>
    </message>
    <message>
        <source>Business Country</source>
        <translation>Paese (lavoro)</translation>
    </message>
    <message>
        <source>Business Web Page</source>
        <translation>Pagina web di lavoro</translation>
    </message>
    <message>
        <source>Business Phone</source>
        <translation>Telefono lavoro</translation>
    </message>
    <message>
        <source>Business Fax</source>
        <translation>Fax lavoro</translation>
    </message>
    <message>
        <source>Pager</source>
        <translation>Cercapersone</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Azienda</translation>
    </message>
    <message>
        <source>Job Title</source>
        <translation>Qualifica</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>Reparto</translation>
    </message>
    <message>
        <source>Office Location</source>
        <translation>Ufficio</translation>
    </message>
</context>
<context>
    <name>ContactActions</name>
    <message>
        <source>Unable to dial the number</source>
        <translation>Impossibile comporre il numero</translation>
    </message>
</context>
<context>
    <name>DataLocation</name>
    <message>
        <source>%1 is not a directory.</source>
        <translation>%1 non è una cartella.</translation>
    </message>
    <message>
        <source>Unable to create %1.
%2</source>
        <translation>Impossibile creare %1.
%2</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>It is a directory.</source>
        <translation>È una cartella.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Non è un file normale.</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>Selected contacts only</source>
        <translation>Solo i contatti selezionati</translation>
    </message>
    <message>
        <source>Unable to export to %1:
%2</source>
        <translation>Impossibile esportare in %1:
%2</translation>
    </message>
    <message>
        <source>Exported 1 contact to %1</source>
        <translation>Esportato 1 contatto in %1</translation>
    </message>
    <message>
        <source>Exported %1 contacts to %2</source>
        <translation>Esportati %1 contatti in %2</translation>
    </message>
</context>
<context>
    <name>FolderSync</name>
    <message>
        <source>The sync folder %1 can be used again: syncing goes on.</source>
        <translation>La cartella di sincronizzazione %1 è di nuovo utilizzabile: la sincronizzazione riprende.</translation>
    </message>
    <message>
        <source>The sync folder %1 is not there: syncing is paused until it is back.</source>
        <translation>La cartella di sincronizzazione %1 non c&apos;è: la sincronizzazione è sospesa finché non torna.</translation>
    </message>
    <message>
        <source>The sync folder %1 is read-only: syncing is paused until it can be written again.</source>
        <translation>La cartella di sincronizzazione %1 è di sola lettura: la sincronizzazione è sospesa finché non sarà di nuovo scrivibile.</translation>
    </message>
    <message>
        <source>The sync folder %1 could not be written (%2): syncing is paused and tried again shortly.</source>
        <translation>Non è stato possibile scrivere nella cartella di sincronizzazione %1 (%2): la sincronizzazione è sospesa e sarà ritentata a breve.</translation>
    </message>
    <message>
        <source>The sync folder %1 is kept by another contact file: syncing is paused.</source>
        <translation>La cartella di sincronizzazione %1 appartiene a un altro file di contatti: la sincronizzazione è sospesa.</translation>
    </message>
</context>
<context>
    <name>GridEditMenu</name>
    <message>
        <source>&amp;Annulla</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>&amp;Taglia</source>
        <translation>&amp;Taglia</translation>
    </message>
    <message>
        <source>&amp;Copia</source>
        <translation>&amp;Copia</translation>
    </message>
    <message>
        <source>&amp;Incolla</source>
        <translation>&amp;Incolla</translation>
    </message>
</context>
<context>
    <name>HeaderCtrl</name>
    <message>
        <source>Column headers</source>
        <translation>Intestazioni di colonna</translation>
    </message>
</context>
<context>
    <name>ListCtrl</name>
    <message>
        <source>Column %1</source>
        <translation>Colonna %1</translation>
    </message>
</context>
<context>
    <name>Menus</name>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>&amp;Nuovo	Ctrl+N</translation>
    </message>
    <message>
        <source>&amp;Properties	Alt+Enter</source>
        <translation>&amp;Proprietà	Alt+Invio</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>E&amp;limina</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importa...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Barra degli strumenti</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Barra di &amp;stato</translation>
    </message>
    <message>
        <source>Start at &amp;Login in the Tray</source>
        <translation>Avvia all&apos;&amp;accesso nell&apos;area di notifica</translation>
    </message>
    <message>
        <source>&amp;Customize Header...</source>
        <translation>Personalizza &amp;intestazione...</translation>
    </message>
    <message>
        <source>&amp;Header Format...</source>
        <translation>&amp;Formato intestazione...</translation>
    </message>
    <message>
        <source>&amp;Notes</source>
        <translation>N&amp;ote</translation>
    </message>
    <message>
        <source>Dial &amp;Home</source>
        <translation>Componi &amp;casa</translation>
    </message>
    <message>
        <source>Dial &amp;Business</source>
        <translation>Componi &amp;lavoro</translation>
    </message>
    <message>
        <source>&amp;Dial</source>
        <translation>&amp;Componi</translation>
    </message>
    <message>
        <source>&amp;E-Mail</source>
        <translation>&amp;E-mail</translation>
    </message>
    <message>
        <source>&amp;About Pelmora...</source>
        <translation>&amp;Informazioni su Pelmora...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizza</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>&amp;Azioni</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Display Pelmora...</source>
        <translation>&amp;Mostra Pelmora...</translation>
    </message>
    <message>
        <source>Find Contact...	Ctrl+Shift+F</source>
        <translation>Trova contatto...	Ctrl+Shift+F</translation>
    </message>
    <message>
        <source>Dial &amp;Mobile</source>
        <translation>Componi c&amp;ellulare</translation>
    </message>
    <message>
        <source>&amp;Find Contact...</source>
        <translation>&amp;Trova contatto...</translation>
    </message>
    <message>
        <source>&amp;vCard...</source>
        <translation>&amp;vCard...</translation>
    </message>
    <message>
        <source>&amp;Comma Separated Values...</source>
        <translation>Valori separati da virgola (&amp;CSV)...</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Esporta</translation>
    </message>
    <message>
        <source>&amp;Sync Folder...</source>
        <translation>Cartella di &amp;sincronizzazione...</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>Inizializzazione OLE non riuscita. Verificare che la versione delle librerie OLE sia corretta.</translation>
    </message>
    <message>
        <source>Pelmora

Pelmor


Pelmora.Document
Pelmor Document</source>
        <translation>Pelmora

Pelmor


Pelmora.Document
Documento Pelmor</translation>
    </message>
    <message>
        <source>Pelmora</source>
        <translation>Pelmora</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>MAIUSC</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>BLOC</translation>
    </message>
    <message>
        <source>Add a new Contact
New</source>
        <translation>Aggiunge un nuovo contatto
Nuovo</translation>
    </message>
    <message>
        <source>Show Properties
Properties</source>
        <translation>Mostra le proprietà
Proprietà</translation>
    </message>
    <message>
        <source>Delete Contact
Delete</source>
        <translation>Elimina il contatto
Elimina</translation>
    </message>
    <message>
        <source>Send an e-mail
E-Mail</source>
        <translation>Invia un messaggio di posta
E-mail</translation>
    </message>
    <message>
        <source>Dial Phone Number
Dial</source>
        <translation>Compone il numero di telefono
Componi</translation>
    </message>
    <message>
        <source>Dial home number.</source>
        <translation>Compone il numero di casa.</translation>
    </message>
    <message>
        <source>Dial Business Number.</source>
        <translation>Compone il numero di lavoro.</translation>
    </message>
    <message>
        <source>View Notes
Notes</source>
        <translation>Mostra le note
Note</translation>
    </message>
    <message>
        <source>Place in Tray
Place in Tray</source>
        <translation>Riduce nell&apos;area di notifica
Nell&apos;area di notifica</translation>
    </message>
    <message>
        <source>Import a comma seprated address file</source>
        <translation>Importa un file di indirizzi separati da virgole</translation>
    </message>
    <message>
        <source>Show the Pelmora window
Display Pelmora</source>
        <translation>Mostra la finestra di Pelmora
Mostra Pelmora</translation>
    </message>
    <message>
        <source>Choose and order the columns of the list
Customize Header</source>
        <translation>Sceglie e ordina le colonne dell&apos;elenco
Personalizza intestazione</translation>
    </message>
    <message>
        <source>Change the labels, widths and formats of the columns
Header Format</source>
        <translation>Modifica etichette, larghezze e formati delle colonne
Formato intestazione</translation>
    </message>
    <message>
        <source>Open an existing document
Open</source>
        <translation>Apre un documento esistente
Apri</translation>
    </message>
    <message>
        <source>Save the active document
Save</source>
        <translation>Salva il documento attivo
Salva</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>Mostra le informazioni sul programma, il numero di versione e il copyright
Informazioni</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>Chiude l&apos;applicazione; chiede di salvare i documenti
Esci</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation>Mostra o nasconde la barra degli strumenti
Barra degli strumenti</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Mostra o nasconde la barra di stato
Barra di stato</translation>
    </message>
    <message>
        <source>Start Pelmora hidden in the tray when you log in
Start at Login</source>
        <translation>Avvia Pelmora nascosto nell&apos;area di notifica all&apos;accesso
Avvio all&apos;accesso</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>Copia la selezione negli Appunti
Copia</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>Taglia la selezione e la sposta negli Appunti
Taglia</translation>
    </message>
    <message>
        <source>Insert Clipboard contents
Paste</source>
        <translation>Inserisce il contenuto degli Appunti
Incolla</translation>
    </message>
    <message>
        <source>Undo the last action
Undo</source>
        <translation>Annulla l&apos;ultima operazione
Annulla</translation>
    </message>
    <message>
        <source>Redo the previously undone action
Redo</source>
        <translation>Ripete l&apos;ultima operazione annullata
Ripeti</translation>
    </message>
    <message>
        <source>Switch to the next window pane
Next Pane</source>
        <translation>Passa al riquadro successivo
Riquadro successivo</translation>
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
        <translation>Pelmora ti aiuta a trovare i tuoi indirizzi
dall&apos;area di notifica. 
È molto comodo perché resta in disparte
ed è sempre a portata di mano quando serve. 
Con un doppio clic su un URL si apre il browser
predefinito su quell&apos;indirizzo. 
Con un doppio clic su un numero di telefono
si compone quel numero. 
Ogni colonna si può ordinare e
personalizzare secondo le tue esigenze. 
L&apos;anteprima mostra le note associate a ogni
contatto. 
Il programma può anche importare file di testo
(*csv) con valori separati da virgole di Outlook Express. 


*** Note legali  ***
 

 
</translation>
    </message>
    <message>
        <source>Dial Mobile Number.</source>
        <translation>Compone il numero di cellulare.</translation>
    </message>
    <message>
        <source>Find a contact in a small window and act on it
Find Contact</source>
        <translation>Trova un contatto in una piccola finestra e agisce su di esso
Trova contatto</translation>
    </message>
    <message>
        <source>Show only the contacts that match a search text
Find</source>
        <translation>Mostra solo i contatti che corrispondono a un testo di ricerca
Trova</translation>
    </message>
    <message>
        <source>Export contacts as a vCard file for phones and other address books
Export vCard</source>
        <translation>Esporta i contatti in un file vCard per telefoni e altre rubriche
Esporta vCard</translation>
    </message>
    <message>
        <source>Export contacts as a comma separated file
Export CSV</source>
        <translation>Esporta i contatti in un file di valori separati da virgola
Esporta CSV</translation>
    </message>
    <message>
        <source>Keep the contacts in step with a folder of vCard files that a sync tool shares
Sync Folder</source>
        <translation>Mantiene i contatti allineati con una cartella di file vCard condivisa da uno strumento di sincronizzazione
Cartella di sincronizzazione</translation>
    </message>
</context>
<context>
    <name>SyncFolderCommand</name>
    <message>
        <source>The folder %1 already keeps the contacts of %2 in step. One folder can be the sync folder of one contact file only: please choose another folder.</source>
        <translation>La cartella %1 mantiene già allineati i contatti di %2. Una cartella può essere la cartella di sincronizzazione di un solo file di contatti: scegliere un&apos;altra cartella.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be the sync folder:
%2</source>
        <translation>La cartella %1 non può essere la cartella di sincronizzazione:
%2</translation>
    </message>
</context>
<context>
    <name>SyncPass</name>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 e altri %2</translation>
    </message>
    <message>
        <source>Changed on both sides: %1. The folder&apos;s version is kept as a conflict copy.</source>
        <translation>Modificati da entrambe le parti: %1. La versione della cartella è conservata come copia di conflitto.</translation>
    </message>
    <message>
        <source>Not readable as vCards, left as they are: %1</source>
        <translation>Non leggibili come vCard, lasciati come sono: %1</translation>
    </message>
</context>
<context>
    <name>VdirFolder</name>
    <message>
        <source>The file name is not allowed.</source>
        <translation>Il nome del file non è ammesso.</translation>
    </message>
    <message>
        <source>The file is no regular file or too large.</source>
        <translation>Il file non è un file normale oppure è troppo grande.</translation>
    </message>
</context>
<context>
    <name>folderclaim</name>
    <message>
        <source>The folder does not exist.</source>
        <translation>La cartella non esiste.</translation>
    </message>
</context>
<context>
    <name>msgbox</name>
    <message>
        <source>Out of memory.</source>
        <translation>Memoria esaurita.</translation>
    </message>
</context>
<context>
    <name>recoveryfile</name>
    <message>
        <source>The folder could not be created.</source>
        <translation>Non è stato possibile creare la cartella.</translation>
    </message>
    <message>
        <source>%1: the session ended and the changes could not be saved to their file; they were written to %2</source>
        <translation>%1: la sessione è terminata e non è stato possibile salvare le modifiche nel loro file; sono state scritte in %2</translation>
    </message>
    <message>
        <source>%1: the session ended and the changes could not be saved anywhere (%2)</source>
        <translation>%1: la sessione è terminata e non è stato possibile salvare le modifiche da nessuna parte (%2)</translation>
    </message>
</context>
<context>
    <name>safefile</name>
    <message>
        <source>The file could not be written.</source>
        <translation>Non è stato possibile scrivere il file.</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message>
        <source>The specified file was not found.</source>
        <translation>Il file specificato non è stato trovato.</translation>
    </message>
    <message>
        <source>The specified path was not found.</source>
        <translation>Il percorso specificato non è stato trovato.</translation>
    </message>
    <message>
        <source>The operating system denied
access to the specified file.</source>
        <translation>Il sistema operativo ha negato
l&apos;accesso al file specificato.</translation>
    </message>
    <message>
        <source>The filename association is
incomplete or invalid.</source>
        <translation>L&apos;associazione del nome file è
incompleta o non valida.</translation>
    </message>
    <message>
        <source>There is no application associated
with the given filename extension.</source>
        <translation>Nessuna applicazione è associata
all&apos;estensione del nome file.</translation>
    </message>
    <message>
        <source>Unknown Error (%1) occurred.</source>
        <translation>Si è verificato un errore sconosciuto (%1).</translation>
    </message>
</context>
</TS>
