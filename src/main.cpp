// The program's entry: the application object, its look and language, and
// the main window until it is closed.
#include "TabDialog.h"
#include "startup.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // The manifest makes the window DPI-aware on each monitor: Qt then
    // scales it, instead of Windows blurring it or leaving it small.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
#endif
    QApplication app(argc, argv);
    QTranslator translator; // both outlive the window
    QTranslator toolkit;    // Qt's own dialogs in the same language
    prepare_application(translator, toolkit);

    // The reader search names every candidate drive on standard output.
    TabDialog window(native_reader_setup([](const std::string &line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }));
    window.show();
    return app.exec();
}
