// Gridwell: creates the Qt application, runs the program's start-up and the event loop.
#include "app/App.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gridwell"));
    EarlyStartup();
    LateStartup();
    App::instance().RaiseOpen();
    return QApplication::exec();
}
