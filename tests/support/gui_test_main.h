#pragma once
// The main of a front-end test: one QApplication per process, on the offscreen platform unless the
// environment names another.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtTest>

#define TALLY_GUI_TEST_MAIN(TestClass)                      \
    int main(int argc, char** argv) {                       \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) \
            qputenv("QT_QPA_PLATFORM", "offscreen");        \
        QApplication app(argc, argv);                       \
        TestClass test;                                     \
        return QTest::qExec(&test, argc, argv);             \
    }

namespace tally::ui::test {

// Gives the offscreen platform the screens described by screensJson (the platform's "screens" array:
// objects with name, x, y, width and height), through a configuration file that lives as long as the
// process. Another platform named in the environment is left as it is.
inline void UseOffscreenScreens(const char* screensJson) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the offscreen screens to %s", qPrintable(path));
    file.write(QByteArray("{\"screens\": ") + screensJson + "}");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

}  // namespace tally::ui::test

// The same on the offscreen screens described by screensJson.
#define TALLY_GUI_TEST_MAIN_ON_SCREENS(TestClass, screensJson) \
    int main(int argc, char** argv) {                          \
        tally::ui::test::UseOffscreenScreens(screensJson);     \
        QApplication app(argc, argv);                          \
        TestClass test;                                        \
        return QTest::qExec(&test, argc, argv);                \
    }
