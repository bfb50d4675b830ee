#pragma once
// Drives Qt's real modal dialogs from a test: a timer waits until a modal
// widget of the given type is up and hands it over; the handler closes it.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

template <typename Dialog>
void WhenUp(std::function<void(Dialog&)> handle)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        handle(*dialog);
    });
    poll->start(20);
}
