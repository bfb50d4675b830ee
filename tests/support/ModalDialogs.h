#pragma once
// Drives Qt's real modal dialogs from a test: a timer waits until a modal
// widget of the given type is up and hands it over; the handler closes it.

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>

// Whether a text holds Chinese characters: Qt's translated texts do.
inline bool HasChinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// The modal widget on top, else any shown window of the type (a window an
// earlier test left open may sit on the modal stack).
template <typename Dialog>
Dialog* ShownDialog()
{
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible())
        return dialog;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(window); dialog && dialog->isVisible() && dialog->isModal())
            return dialog;
    return nullptr;
}

template <typename Dialog>
void WhenUp(std::function<void(Dialog&)> handle)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
        Dialog* dialog = ShownDialog<Dialog>();
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        handle(*dialog);
    });
    poll->start(20);
}
