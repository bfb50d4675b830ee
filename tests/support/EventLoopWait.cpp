/*
 * Spins a real event loop, checking the condition every 10 ms, until it holds or the deadline
 * quits the loop.
 */
#include "support/EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>

bool RunEventsUntil(const std::function<bool()>& done, int milliseconds)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
    return done();
}
