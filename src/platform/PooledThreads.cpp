#include "platform/PooledThreads.h"

#include <QThreadPool>

namespace {

// Enough for Qt's image parts, which keep their rows on the heap.
constexpr uint PooledStackBytes = 1024 * 1024;

int& ThreadsNotStarted()
{
    static int count = 0;
    return count;
}

QtMessageHandler& PreviousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// QThread says so only in a warning, on the thread that started it.
void CountThreadsNotStarted(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("QThread::start: Thread creation error")))
        ++ThreadsNotStarted();
    if (PreviousHandler())
        PreviousHandler()(type, context, text);
}

}  // namespace

bool StartPooledThreads()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    // A thread that expired would be started again when next needed.
    pool->setExpiryTimeout(-1);
    pool->setStackSize(PooledStackBytes);
    // One thread does the canvas's image parts in good time.
    pool->setMaxThreadCount(1);
    ThreadsNotStarted() = 0;
    PreviousHandler() = qInstallMessageHandler(CountThreadsNotStarted);
    pool->start([] {});
    qInstallMessageHandler(PreviousHandler());
    return ThreadsNotStarted() == 0;
}
