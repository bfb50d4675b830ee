/*
 * Maps each Sound to its clip name and reads that clip's bytes from the built-in resources at
 * ":/sounds/<name>.wav". SoundBytes finds the clip through the path, which is built from the name.
 */
#include "platform/Sounds.h"

#include <QFile>

QString SoundName(Sound sound)
{
    switch (sound) {
    case Sound::Click: return QStringLiteral("ClickSound");
    case Sound::LaunchLong: return QStringLiteral("LaunchSoundLong");
    case Sound::LaunchShort: return QStringLiteral("LaunchSoundShort");
    case Sound::Alert: return QStringLiteral("AlertSound");
    case Sound::Prompt: return QStringLiteral("PromptSound");
    case Sound::Clear: return QStringLiteral("ClearSound");
    }
    return {};
}

QString SoundResourcePath(Sound sound)
{
    return QStringLiteral(":/sounds/%1.wav").arg(SoundName(sound));
}

QByteArray SoundBytes(Sound sound)
{
    QFile file(SoundResourcePath(sound));
    // A clip missing from the resources yields empty bytes rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
