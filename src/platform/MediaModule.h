#pragma once
// Sound and video output live in a program module of their own, loaded on
// first use: Qt Multimedia and its audio stack are some twenty libraries.

#include <QByteArray>
#include <memory>

class QWidget;
class VideoPlayer;

// One short clip at a time on the default audio output.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays a PCM WAV clip, stopping the one before; other bytes play nothing.
    virtual void Play(const QByteArray& wav) = 0;
};

class MediaModule {
public:
    virtual std::unique_ptr<SoundOutput> CreateSoundOutput() = 0;
    virtual std::unique_ptr<VideoPlayer> CreateVideoPlayer(QWidget* window) = 0;

protected:
    ~MediaModule() = default;
};

// The module's file and its entry point.
#define LANHE_MEDIA_MODULE "liblanhe_media.so"
#define LANHE_MEDIA_ENTRY "LanheMediaModule"

// The module, loaded once; nullptr when it cannot be loaded (the program
// then has no sound, and every video is reported as unplayable).
MediaModule* LoadedMediaModule();
