/*
 * Finds and installs the translators for a locale, Pelmora's first and Qt's after it. Own and Qts
 * hold them for as long as they are installed, since the application keeps bare pointers;
 * Uninstall withdraws both and frees them.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace translations {
namespace {

std::unique_ptr<QTranslator>& Own()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator>& Qts()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QStringList CatalogueFolders()
{
    const QDir exe(QCoreApplication::applicationDirPath());
    // For a program in /usr/bin these are /usr/bin/translations and
    // /usr/share/pelmora/translations.
    return {exe.filePath(QStringLiteral("translations")),
            QDir::cleanPath(exe.filePath(QStringLiteral("../share/pelmora/translations")))};
}

bool Install(const QLocale& locale, const QStringList& folders)
{
    // Comes first so that two languages are not stacked; a failed search therefore also ends the
    // earlier language.
    Uninstall();
    auto own = std::make_unique<QTranslator>();
    bool found = false;
    for (const QString& folder : folders)
        if ((found = own->load(locale, QStringLiteral("pelmora"), QStringLiteral("_"), folder)))
            break;
    if (!found)
        return false;
    QCoreApplication::installTranslator(own.get());
    Own() = std::move(own);
    // Qt's own texts (standard buttons, the file dialog) in the same language.
    auto qt = std::make_unique<QTranslator>();
    // Optional: a missing Qt catalogue does not change the result.
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        Qts() = std::move(qt);
    }
    return true;
}

void Uninstall()
{
    for (auto* translator : {&Own(), &Qts()})
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
}

} // namespace translations
