#include "platform/ScriptedUi.h"

#include <QWidget>

int ScriptedUi::Message(const QString& text, int code, const QString& caption)
{
    messages.push_back({text, code, caption});
    events << QStringLiteral("message: %1 | %2 | %3").arg(text).arg(code).arg(caption);
    if (!messageAnswers.empty()) {
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    return code == MessageCode::YesNoCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

bool ScriptedUi::ShowFileDialog(QWidget*, FileDialogSettings& settings)
{
    fileDialogs.push_back(settings);
    events << QStringLiteral("file dialog: %1").arg(settings.title);
    if (fileAnswers.empty())
        return false;
    const std::optional<QString> answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (!answer)
        return false;
    settings.fileName = *answer;
    return true;
}

void ScriptedUi::PlaySound(Sound sound)
{
    sounds << SoundName(sound);
    events << QStringLiteral("sound: %1").arg(SoundName(sound));
}

void ScriptedUi::ShowBalloonTip(QWidget*, const QString& text)
{
    tips << text;
    events << QStringLiteral("tip: %1").arg(text);
}

void ScriptedUi::RunModal(QWidget* window)
{
    modalWindow = window;
    events << QStringLiteral("modal: %1").arg(window ? window->objectName() : QString());
    if (window)
        window->show();
}
