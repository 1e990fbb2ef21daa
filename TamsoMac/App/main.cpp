#include <QApplication>
#include <QWidget>

#include "TamsoMac/Helpers/AppFonts.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tamso"));
    QApplication::setDesktopFileName(QStringLiteral("tamso"));
    registerFonts();

    QWidget window;
    window.setWindowTitle(QStringLiteral("tamso"));
    window.setMinimumSize(800, 560);
    window.resize(960, 640);
    window.show();
    return app.exec();
}
