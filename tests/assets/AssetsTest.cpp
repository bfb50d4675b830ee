// The built-in pictures and sounds, checked against the sizes and formats
// the windows and the sound player rely on.

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Returns the whole file, or an empty array when it cannot be opened. Callers check the size
// before reading fixed offsets, so a missing resource fails an assertion instead of reading past
// the end.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// These read little-endian fields at a byte offset with no bounds check; callers assert the length
// first.
quint32 U32(const QByteArray& bytes, int offset) { return qFromLittleEndian<quint32>(bytes.constData() + offset); }
quint16 U16(const QByteArray& bytes, int offset) { return qFromLittleEndian<quint16>(bytes.constData() + offset); }

struct Clip {
    const char* name;
    int totalBytes;
    int sampleRate;
    int bits;
    int dataBytes;
};

// The columns are resource name, whole file size, sample rate, bits per sample and data chunk
// size. For ClickSound, the header must give a RIFF size of 9692 − 8 = 9684, a byte rate of 22050
// × 8 / 8 = 22050 and a block align of 1. Its 9647 data bytes are odd, so the file is 44 + 9647 +
// 1 pad byte = 9692.
const Clip Clips[] = {
    {"ClickSound", 9692, 22050, 8, 9647},
    {"LaunchSoundLong", 21212, 22050, 8, 21168},
    {"LaunchSoundShort", 7444, 11025, 8, 7400},
    {"AlertSound", 9320, 11025, 8, 9275},
    {"PromptSound", 16252, 11025, 8, 16207},
    {"ClearSound", 23750, 22050, 16, 23706},
};

// Largest distance from silence, as a share of full scale.
double Peak(const QByteArray& data, int bits)
{
    double peak = 0;
    // 8-bit samples are unsigned around 128, and 16-bit samples are signed little-endian. A byte
    // of 160 gives 32 / 128 = 0.25, which would not pass the test's strict 0.25 bound. A trailing
    // odd byte in 16-bit data is ignored.
    if (bits == 8) {
        for (char c : data)
            peak = std::max(peak, std::abs(int(quint8(c)) - 128) / 128.0);
    } else {
        for (int i = 0; i + 1 < data.size(); i += 2)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(data.constData() + i))) / 32768.0);
    }
    return peak;
}

TEST(SoundClips, RiffHeadersMatchTheClipTable)
{
    for (const Clip& clip : Clips) {
        SCOPED_TRACE(clip.name);
        const QByteArray wav = Read(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(clip.name)));
        // The size is asserted first, so the fixed header offsets are read inside the file.
        ASSERT_EQ(wav.size(), clip.totalBytes);
        EXPECT_EQ(wav.left(4), "RIFF");
        EXPECT_EQ(U32(wav, 4), quint32(clip.totalBytes - 8));
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
        // The checked fields assume the canonical 44-byte header: a 16-byte PCM fmt chunk followed
        // directly by the data chunk.
        EXPECT_EQ(U32(wav, 16), 16u);
        EXPECT_EQ(U16(wav, 20), 1) << "PCM";
        EXPECT_EQ(U16(wav, 22), 1) << "mono";
        EXPECT_EQ(U32(wav, 24), quint32(clip.sampleRate));
        EXPECT_EQ(U32(wav, 28), quint32(clip.sampleRate * clip.bits / 8));
        EXPECT_EQ(U16(wav, 32), clip.bits / 8);
        EXPECT_EQ(U16(wav, 34), clip.bits);
        EXPECT_EQ(wav.mid(36, 4), "data");
        EXPECT_EQ(U32(wav, 40), quint32(clip.dataBytes));
        if (clip.dataBytes % 2) {
            EXPECT_EQ(wav.back(), '\0') << "pad byte after an odd data chunk";
        }
        // Samples start right after the 44-byte header. ClearSound has 23706 data bytes, an even
        // count, so 44 + 23706 = 23750 with no pad.
        EXPECT_GT(Peak(wav.mid(44, clip.dataBytes), clip.bits), 0.25) << "clip is audible";
    }
}

struct Picture {
    QString path;
    QSize size;
};

const char* const LauncherButtons[] = {"导线", "直线", "坐标正算按钮", "坐标反算按钮", "换带", "任意坐标",
                                       "综合曲线偏角", "圆曲线支距", "圆曲线偏角", "坐标系转换"};
const char* const CanvasButtons[] = {"画图按钮1", "清除画面", "标坐标按钮", "保存CAD", "全屏", "退屏", "打印CAD"};
const char* const PanelButtons[] = {"点此计算", "清数", "退出窗口"};

// Each picture button as its folder, name and size.
QList<Picture> Buttons()
{
    // The list holds ten launcher pictures at 184×40, one more launcher picture at 120×40, seven
    // canvas pictures at 80×32 and three panel pictures at 120×32: 21 in all.
    QList<Picture> buttons;
    for (const char* name : LauncherButtons)
        buttons.append({QStringLiteral("launcher/") + QString::fromUtf8(name), QSize(184, 40)});
    buttons.append({QStringLiteral("launcher/关"), QSize(120, 40)});
    for (const char* name : CanvasButtons)
        buttons.append({QStringLiteral("toolframe/") + QString::fromUtf8(name), QSize(80, 32)});
    for (const char* name : PanelButtons)
        buttons.append({QStringLiteral("toolframe/") + QString::fromUtf8(name), QSize(120, 32)});
    return buttons;
}

TEST(Pictures, EveryButtonStateHasItsSizeAndDiffersFromTheOthers)
{
    for (const Picture& button : Buttons()) {
        SCOPED_TRACE(button.path.toStdString());
        QList<QImage> states;
        for (const char* state : {"normal", "hover", "pressed"}) {
            const QImage image(QStringLiteral(":/pictures/%1_%2.png").arg(button.path, QLatin1String(state)));
            EXPECT_EQ(image.size(), button.size) << state;
            states.append(image);
        }
        // The three states of each button must differ pairwise, so reusing one state's picture for
        // another fails.
        EXPECT_NE(states[0], states[1]);
        EXPECT_NE(states[0], states[2]);
        EXPECT_NE(states[1], states[2]);
    }
}

TEST(Pictures, FiguresAndIconHaveTheirSizes)
{
    const Picture pictures[] = {
        {QStringLiteral(":/pictures/figures/CoordinateConversionFigure.png"), QSize(394, 357)},
        {QStringLiteral(":/pictures/figures/ChordOffsetFigure.png"), QSize(707, 517)},
        {QStringLiteral(":/icons/lanhe-48.png"), QSize(48, 48)},
        {QStringLiteral(":/icons/lanhe-64.png"), QSize(64, 64)},
        {QStringLiteral(":/icons/lanhe-128.png"), QSize(128, 128)},
        {QStringLiteral(":/icons/lanhe-256.png"), QSize(256, 256)},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.path.toStdString());
        EXPECT_EQ(QImage(picture.path).size(), picture.size);
    }
    // The figures are plain 24-bit pictures: PNG colour type 2, 8 bits a channel.
    for (const QString& figure : {pictures[0].path, pictures[1].path}) {
        const QByteArray png = Read(figure);
        ASSERT_GT(png.size(), 26);
        // After the 8-byte PNG signature and the IHDR length, type, width and height, offset 24
        // holds the bit depth and offset 25 the colour type. The size check keeps both offsets in
        // range.
        EXPECT_EQ(png[24], 8);
        EXPECT_EQ(png[25], 2);
    }
}

TEST(Pictures, BackgroundIsA32BitBmpOf560By350)
{
    const QByteArray bmp = Read(QStringLiteral(":/pictures/launcher/background.bmp"));
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(U32(bmp, 2), quint32(bmp.size()));
    EXPECT_EQ(U32(bmp, 18), 560u);
    EXPECT_EQ(U32(bmp, 22), 350u);
    EXPECT_EQ(U16(bmp, 28), 32) << "bits per pixel";
    EXPECT_EQ(U32(bmp, 30), 0u) << "uncompressed";
    // The file is a 54-byte header plus 560 × 350 pixels of 4 bytes each, with no row padding: 54
    // + 784000 = 784054 bytes.
    EXPECT_EQ(bmp.size(), 54 + 560 * 350 * 4);
    EXPECT_EQ(QImage::fromData(bmp, "BMP").size(), QSize(560, 350));
}

TEST(Pictures, RipplePictureLiesBesideThePrograms)
{
    // The copy next to the test executable must match the embedded background byte for byte.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/qwrf.bmp");
    ASSERT_TRUE(QFile::exists(beside)) << beside.toStdString();
    EXPECT_EQ(Read(beside), Read(QStringLiteral(":/pictures/launcher/background.bmp")));
}

}  // namespace
