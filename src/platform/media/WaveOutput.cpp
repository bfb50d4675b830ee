/*
 * Plays a WAV clip by reading its format from the 44-byte RIFF header and streaming the data after
 * it through a sink on the default output device. A playable new clip stops the one before it.
 */
#include "platform/media/WaveOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

WaveOutput::WaveOutput() = default;
WaveOutput::~WaveOutput() = default;

void WaveOutput::Play(const QByteArray& wav)
{
    if (wav.size() < 44 || !wav.startsWith("RIFF"))
        return;
    // Little-endian header reads; e.g. bytes 0x44 0xAC 0 0 at offset 24 give a rate of 44100.
    const auto le16 = [&](int at) { return static_cast<quint8>(wav[at]) | (static_cast<quint8>(wav[at + 1]) << 8); };
    const auto le32 = [&](int at) { return le16(at) | (le16(at + 2) << 16); };
    QAudioFormat format;
    format.setSampleRate(le32(24));
    format.setChannelCount(le16(22));
    format.setSampleFormat(le16(34) == 16 ? QAudioFormat::Int16 : QAudioFormat::UInt8);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format))
        return;
    // The old sink reads from the old buffer, so it is stopped before that buffer is replaced.
    if (sink_)
        sink_->stop();
    buffer_ = std::make_unique<QBuffer>();
    buffer_->setData(wav.mid(44, le32(40)));
    buffer_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(buffer_.get());
}
