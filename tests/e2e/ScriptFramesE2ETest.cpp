// lanhe-script's pictures of the whole screen, from which the demonstration
// videos are made.
#include "support/ScriptSession.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
bool Red(const QColor& c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

// Pixels red in one picture and not in the other (input texts are red too).
int RedOnlyIn(const QImage& picture, const QImage& other, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += Red(picture.pixelColor(x, y)) && !Red(other.pixelColor(x, y)) ? 1 : 0;
    return n;
}
}  // namespace

TEST(ScriptFramesE2E, HeldScreenPicturesWithTheStepMarkedAndTheCaptionBelow)
{
    QTemporaryDir dir;
    const QString frames = dir.filePath("frames");
    const ScriptResult r = RunScript(QStringLiteral("record %1 4\ncaption 主窗口\nframe 0.5\nopen ForwardCalcWindow\n"
                                                    "caption 输入已知点坐标\nset 3 1 1000\nframe 1\ncaption\ndump\nframe\n")
                                         .arg(frames));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // Half a second and two of one second at four frames a second.
    EXPECT_EQ(r.transcript["frames"].toInt(), 10);
    const QStringList files = QDir(frames).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 10);
    EXPECT_EQ(files.first(), "frame-00000.jpg");
    EXPECT_EQ(files.last(), "frame-00009.jpg");

    const QImage launcher(QDir(frames).filePath("frame-00000.jpg"));
    const QImage typed(QDir(frames).filePath("frame-00002.jpg"));
    const QImage plain(QDir(frames).filePath("frame-00009.jpg"));
    ASSERT_EQ(typed.size(), QSize(1024, 768));
    // The typed cell is outlined until the next step (a caption is none).
    const QRect grid(0, 334, 1024, 738 - 334);
    EXPECT_GT(RedOnlyIn(typed, plain, grid), 200);
    EXPECT_LT(RedOnlyIn(plain, typed, grid), 20);
    EXPECT_NE(launcher.pixelColor(900, 600), typed.pixelColor(900, 600));
    // The caption band: light text on a dark strip, none when there is no caption.
    const QRect band(0, 738, 1024, 30);
    auto lightPixels = [&](const QImage& picture) {
        int n = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                n += picture.pixelColor(x, y).lightness() > 200 ? 1 : 0;
        return n;
    };
    EXPECT_LT(typed.pixelColor(5, 760).lightness(), 40);
    EXPECT_GT(lightPixels(typed), 100);
    EXPECT_EQ(lightPixels(plain), 0);
}

TEST(ScriptFramesE2E, AFrameNeedsARecordFolderAndSeconds)
{
    QTemporaryDir dir;
    const struct {
        QString script;
        const char* error;
    } cases[] = {
        {"frame\n", "line 1: frame needs a record folder first"},
        {QStringLiteral("record %1\nframe no\n").arg(dir.path()), "line 2: frame needs a number of seconds"},
        {"record\n", "line 1: cannot record frames into: "},
    };
    for (const auto& c : cases) {
        const ScriptResult r = RunScript(c.script);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.transcript["error"].toString(), QString::fromUtf8(c.error));
    }
}
