#pragma once
// The application object of the program and the script runner. Work outside
// any command (painting, timers, layouts) that runs out of memory drops the
// one event it was handling instead of ending the program: an exception must
// not reach Qt's event loop.

#include <QApplication>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
