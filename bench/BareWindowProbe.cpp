// The start-up benchmark's yardstick: a bare Qt window of the launcher's
// size, linked against Qt Widgets alone, ending once shown and idle.
#include "QuitWhenIdle.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("岚禾公路测量软件"));
    window.setGeometry(50, 50, 519, 354);
    window.show();
    return app.exec();
}
