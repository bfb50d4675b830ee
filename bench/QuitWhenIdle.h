#pragma once
// For the start-up probes: the application ends as soon as its window is
// shown and its event queue has run dry.

#include <QCoreApplication>
#include <QTimer>

inline void QuitWhenIdle()
{
    QTimer::singleShot(0, qApp, [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::exit(0);
    });
}
Q_COREAPP_STARTUP_FUNCTION(QuitWhenIdle)
