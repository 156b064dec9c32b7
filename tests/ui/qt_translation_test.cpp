// Qt's own texts in Russian: once the translation is installed, a standard button and the file
// dialog's parts that Qt draws speak Russian.

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

#include "app/qt_translation.h"
#include "settings_test_support.h"

class QtTranslationTest : public QObject {
    Q_OBJECT

  private slots:
    void standardButtonsSpeakRussian() {
        QVERIFY2(tally::ui::InstallQtRussian(*QCoreApplication::instance()),
                 "qtbase_ru.qm was not found (apt-get install qt6-translations-l10n)");
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
    }
};

int main(int argc, char** argv) {
    return tally::ui::test::RunOffscreen<QtTranslationTest>(argc, argv);
}

#include "qt_translation_test.moc"
