#include "platform/GuardedApplication.h"

#include <cstdio>
#include <new>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Nothing here may allocate; a command's own guard has told the user.
        std::fputs("out of memory: an event was dropped\n", stderr);
        return false;
    }
}
