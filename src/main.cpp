// The program's entry: the application object, its look and language, and
// the main window until it is closed.
#include "TabDialog.h"
#include "startup.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTranslator translator; // both outlive the window
    QTranslator toolkit;    // Qt's own dialogs in the same language
    prepare_application(translator, toolkit);

    TabDialog window;
    window.show();
    return app.exec();
}
