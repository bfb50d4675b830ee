#pragma once
// The program's own Ui with its real progress dialogs, shown from the first
// step on, the rest answered as a script would (messages, file dialogs and
// sounds recorded, nothing waits), and a watch that looks at every progress
// dialog shown while long work runs: its timer fires whenever the dialog
// lets events through, however fast the work goes.

#include "platform/QtUi.h"

#include <QApplication>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

struct RealProgressUi : QtUi {
    RealProgressUi() : QtUi(0) {}
    int Message(const QString& text, int, const QString&) override
    {
        messages << text;
        return MessageAnswer::Ok;
    }
    bool ShowFileDialog(QWidget*, FileDialogSettings& settings) override
    {
        settings.fileName = fileAnswer;
        return !fileAnswer.isEmpty();
    }
    void PlaySound(Sound sound) override { sounds << SoundName(sound); }
    QSize ScreenSize() override { return {1024, 768}; }

    QStringList messages;
    QStringList sounds;
    QString fileAnswer;
};

struct ProgressWatch {
    struct Sight {
        QString label;
        int value = 0;
        int maximum = 0;
        QWidget* parent = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
    };

    ProgressWatch()
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QProgressDialog*>(window); dialog && dialog->isVisible()) {
                    seen.push_back({dialog->labelText(), dialog->value(), dialog->maximum(), dialog->parentWidget(),
                                    dialog->windowModality()});
                    if (onSight)
                        onSight(*dialog);
                }
        });
        timer.start(0);
    }

    // Called at every look at a shown dialog.
    std::function<void(QProgressDialog&)> onSight;
    std::vector<Sight> seen;
    QTimer timer;
};
