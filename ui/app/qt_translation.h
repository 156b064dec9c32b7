#pragma once
// Qt's own texts in Russian: the standard buttons, the file dialog's parts that Qt draws, the find
// dialog's buttons and the context menus of the text boxes. Qt ships them as qtbase_ru.qm: the Windows
// package beside the program in the folder "translations", Debian in Qt's translations folder
// (qt6-translations-l10n).

class QCoreApplication;

namespace tally::ui {

// Loads qtbase_ru.qm from the folder "translations" beside the program, else from Qt's translations
// folder, into the application. Without the file Qt's texts stay English; false says so.
bool InstallQtRussian(QCoreApplication& application);

}  // namespace tally::ui
