/*
 * Tries the translations folder beside the executable first, then Qt's own, and installs the first
 * qtbase_ru that loads.
 */
#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace tally::ui {

bool InstallQtRussian(QCoreApplication& application) {
    const QStringList folders = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // Parented to the application, so an installed translator lives as long as the application
    // does.
    auto* translator = new QTranslator(&application);
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_ru"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    // No folder had the file, so nothing holds the translator.
    delete translator;
    return false;
}

}  // namespace tally::ui
