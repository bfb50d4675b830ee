#pragma once
// Sound output on Qt Multimedia's audio sink.

#include "platform/MediaModule.h"

class QAudioSink;
class QBuffer;

class WaveOutput : public SoundOutput {
public:
    WaveOutput();
    ~WaveOutput() override;
    void Play(const QByteArray& wav) override;

private:
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> buffer_;
};
