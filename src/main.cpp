// The program's entry: the application object, its look and language, and
// the main window until it is closed.
#include "TabDialog.h"
#include "startup.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTranslator translator; // outlives the window
    prepare_application(translator);

    TabDialog window;
    window.show();
    return app.exec();
}
