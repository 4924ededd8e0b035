#pragma once
// The user's language: Pelmora's own catalogue and Qt's, loaded for a locale.

#include <QLocale>
#include <QStringList>

namespace translations {

// Where Pelmora's catalogues are looked for: beside the executable (a build
// folder) and in the installed data folder (share/pelmora/translations).
QStringList CatalogueFolders();

// Installs the catalogues for locale's languages into the application; returns
// whether Pelmora's own catalogue was found. Without one every text stays as
// written in the program.
bool Install(const QLocale& locale = QLocale::system(), const QStringList& folders = CatalogueFolders());

// Removes what Install installed.
void Uninstall();

} // namespace translations
