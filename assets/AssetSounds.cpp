/*
 * Synthesises the program's short sound effects and writes each one as a mono PCM WAV file. Every
 * entry in Clips gives a synthesis function, a sample rate, a bit depth and an exact data size.
 * WriteSounds derives the sample count from that size, then synthesises, scales and fades the clip
 * with Finish, quantises it, and wraps the bytes with WaveFile. The voices are built from
 * AddChime, AddBeep and filtered Noise, all adding into a buffer of doubles that may go past ±1
 * until Finish scales it.
 */
#include "AssetSounds.h"

#include "platform/Numbers.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr double TwoPi = 2 * Pi;

using Samples = std::vector<double>;

// A clip's format; the program's player expects exactly these sizes.
struct ClipFormat {
    const char* name;
    int sampleRate;
    int bits;
    int dataBytes;
    double peak;  // share of full scale; the dense alert beep sounds loud already
    // Called with the sample count and rate; returns that many samples.
    Samples (*synthesise)(int count, int rate);
};

double Seconds(int index, int rate) { return double(index) / rate; }

// A struck bell-like note: a few partials dying away exponentially.
void AddChime(Samples& out, int rate, double start, double frequency, double amplitude, double decay)
{
    // Frequency ratio and weight of each partial; higher partials also die faster, since the ratio
    // scales the decay.
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.32}, {3.01, 0.12}, {4.2, 0.05}};
    const int first = int(start * rate);
    // The note rings on to the end of the buffer and is added to what is already there.
    for (int i = first; i < int(out.size()); ++i) {
        const double t = Seconds(i - first, rate);
        // A 4 ms linear attack keeps the onset from clicking.
        const double attack = std::min(1.0, t / 0.004);
        double value = 0;
        for (const auto& [ratio, weight] : partials)
            if (frequency * ratio < rate / 2.0)
                value += weight * std::sin(TwoPi * frequency * ratio * t) * std::exp(-t * ratio / decay);
        out[i] += amplitude * attack * value;
    }
}

// A steady tone with soft edges, slightly reedy so it cuts through.
void AddBeep(Samples& out, int rate, double start, double length, double frequency, double amplitude)
{
    const int first = int(start * rate);
    // Stops at the end of the buffer if the beep would run past it.
    const int last = std::min(int(out.size()), int((start + length) * rate));
    for (int i = first; i < last; ++i) {
        const double t = Seconds(i - first, rate);
        // 10 ms fade in and 20 ms fade out.
        const double edge = std::min({1.0, t / 0.01, (length - t) / 0.02});
        // The odd harmonics 3 and 5 give the reedy colour.
        const double value = std::sin(TwoPi * frequency * t) + 0.25 * std::sin(3 * TwoPi * frequency * t)
            + 0.08 * std::sin(5 * TwoPi * frequency * t);
        out[i] += amplitude * edge * value;
    }
}

// Fixed-seed noise so every build makes the same clips.
class Noise {
public:
    // Maps the engine's output to -1..1; each Noise starts from the same seed, so Click and Whoosh
    // draw the same sequence.
    double Next() { return double(engine_()) / double(std::mt19937::max()) * 2.0 - 1.0; }
private:
    std::mt19937 engine_{20240611u};
};

Samples Click(int count, int rate)
{
    Samples out(count);
    Noise noise;
    double smooth = 0;
    for (int i = 0; i < count; ++i) {
        const double t = Seconds(i, rate);
        // A one-pole low-pass that softens the noise.
        smooth += 0.35 * (noise.Next() - smooth);
        // A 1900 Hz tick with noise, dying in about 6 ms, over a 620 Hz body dying in about 30 ms.
        out[i] = std::exp(-t / 0.006) * (0.7 * std::sin(TwoPi * 1900 * t) + 0.5 * smooth)
            + 0.3 * std::exp(-t / 0.03) * std::sin(TwoPi * 620 * t);
    }
    return out;
}

Samples RisingChime(int count, int rate)
{
    Samples out(count);
    const double notes[] = {523.25, 659.26, 783.99, 1046.50};
    // Notes start 0.11 s apart; the last is louder and rings longer.
    for (int n = 0; n < 4; ++n)
        AddChime(out, rate, 0.11 * n, notes[n], n == 3 ? 1.0 : 0.8, n == 3 ? 0.28 : 0.16);
    return out;
}

Samples ShortChime(int count, int rate)
{
    Samples out(count);
    AddChime(out, rate, 0.0, 783.99, 0.8, 0.12);
    AddChime(out, rate, 0.09, 1046.50, 1.0, 0.18);
    return out;
}

Samples AlertBeep(int count, int rate)
{
    Samples out(count);
    // Two 0.13 s beeps starting 0.2 s apart, in 9275 samples, about 0.84 s at 11025 Hz.
    AddBeep(out, rate, 0.0, 0.13, 880.0, 1.0);
    AddBeep(out, rate, 0.2, 0.13, 880.0, 1.0);
    return out;
}

Samples PromptTone(int count, int rate)
{
    Samples out(count);
    AddChime(out, rate, 0.0, 659.26, 0.8, 0.3);
    AddChime(out, rate, 0.32, 880.0, 1.0, 0.38);
    return out;
}

// Noise through a band-pass filter whose centre sweeps up and back down.
Samples Whoosh(int count, int rate)
{
    Samples out(count);
    Noise noise;
    double low = 0, band = 0;
    for (int i = 0; i < count; ++i) {
        const double phase = double(i) / count;
        const double centre = 300.0 + 2600.0 * std::sin(Pi * phase);
        // State-variable filter: f sets the centre and the 0.6 damping sets the width; the centre
        // is 300 Hz at both ends and 2900 Hz in the middle.
        const double f = 2.0 * std::sin(Pi * centre / rate);
        const double high = noise.Next() - low - 0.6 * band;
        band += f * high;
        low += f * band;
        // The sin² envelope is zero at the start and end and full in the middle.
        const double swell = std::pow(std::sin(Pi * phase), 2.0);
        out[i] = swell * band;
    }
    return out;
}

// The sample count is dataBytes / (bits / 8): ClickSound gets 9647 samples, about 0.44 s, and
// ClearSound 23706 / 2 = 11853.
const ClipFormat Clips[] = {
    {"ClickSound", 22050, 8, 9647, 0.8, Click},
    {"LaunchSoundLong", 22050, 8, 21168, 0.8, RisingChime},
    {"LaunchSoundShort", 11025, 8, 7400, 0.8, ShortChime},
    {"AlertSound", 11025, 8, 9275, 0.45, AlertBeep},
    {"PromptSound", 11025, 8, 16207, 0.8, PromptTone},
    {"ClearSound", 22050, 16, 23706, 0.8, Whoosh},
};

// Scales to the clip's peak and fades the tail so the clip ends in silence.
void Finish(Samples& samples, int rate, double target)
{
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    // The fade covers the last 20 ms, e.g. 441 samples at 22050 Hz, or the whole clip if it is
    // shorter.
    const int fade = std::min<int>(samples.size(), rate / 50);
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t left = samples.size() - i;
        // left runs from the size down to 1, so the final sample keeps 1/fade of its value.
        const double tail = left < size_t(fade) ? double(left) / fade : 1.0;
        // An all-zero clip stays silent instead of dividing by zero.
        samples[i] *= (peak > 0 ? target / peak : 0) * tail;
    }
}

QByteArray Quantise(const Samples& samples, int bits)
{
    QByteArray data;
    for (double s : samples) {
        if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: a peak of 0.8 spans about 26 to 230.
            data.append(char(std::lround(128 + 127 * s)));
        } else {
            char word[2];
            // 16-bit WAV samples are signed and little-endian.
            qToLittleEndian<qint16>(qint16(std::lround(32767 * s)), word);
            data.append(word, 2);
        }
    }
    return data;
}

template <typename T>
void Append(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian<T>(value, raw);
    bytes.append(raw, sizeof(T));
}

// A canonical 44-byte header; an odd data chunk is followed by its pad byte.
QByteArray WaveFile(const ClipFormat& clip, const QByteArray& data)
{
    // Bytes per frame for the single channel.
    const quint16 blockAlign = clip.bits / 8;
    // RIFF chunks are padded to even length; the pad counts in the RIFF size but not the data
    // size, so 9647 data bytes give a RIFF size of 9684.
    const quint32 pad = data.size() % 2;
    QByteArray bytes("RIFF");
    Append<quint32>(bytes, 36 + data.size() + pad);
    bytes.append("WAVEfmt ");
    Append<quint32>(bytes, 16);
    Append<quint16>(bytes, 1);  // PCM
    Append<quint16>(bytes, 1);  // mono
    Append<quint32>(bytes, clip.sampleRate);
    // Byte rate, e.g. 22050 × 2 = 44100 for the 16-bit clip.
    Append<quint32>(bytes, clip.sampleRate * blockAlign);
    Append<quint16>(bytes, blockAlign);
    Append<quint16>(bytes, clip.bits);
    bytes.append("data");
    Append<quint32>(bytes, data.size());
    bytes.append(data);
    if (pad)
        bytes.append('\0');
    return bytes;
}

}  // namespace

bool WriteSounds(const QString& folder)
{
    for (const ClipFormat& clip : Clips) {
        Samples samples = clip.synthesise(clip.dataBytes / (clip.bits / 8), clip.sampleRate);
        Finish(samples, clip.sampleRate, clip.peak);
        QFile file(folder + QLatin1Char('/') + QLatin1String(clip.name) + QLatin1String(".wav"));
        // Stops at the first failure, and clips already written stay in the folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(WaveFile(clip, Quantise(samples, clip.bits))) < 0) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", qPrintable(file.fileName()));
            return false;
        }
    }
    return true;
}
