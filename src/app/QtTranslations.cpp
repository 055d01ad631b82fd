/*
 * Installs Qt's own Chinese translation for every interface language except "EN", returning the
 * installed translator or null.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtTranslations {

QTranslator* installFor(const QString& language, QObject* owner)
{
    if (language == QLatin1String("EN"))
        return nullptr;
    auto* translator = new QTranslator(owner);
    // qtbase_zh_CN.qm from Debian's qt6-translations-l10n.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is freed here and never installed.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace QtTranslations
