// Reading pictures of a known format: the row-copying BMP path must give
// what Qt's own reader gives, and refuse what it cannot read.
#include "platform/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QImage Sample(QImage::Format format)
{
    QImage image(7, 5, format);  // an odd width: 24-bit rows carry padding
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 30, y * 50, (x + y) * 12));
    return image;
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// An uncompressed 32-bit BMP (Qt writes only 24-bit ones), rows bottom-up
// or, with a negative height, top-down.
QByteArray Bmp32(const QImage& picture, bool topDown = false)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // 54 zero bytes make the 14-byte file header plus the 40-byte info header. The zeros leave
    // compression at none and the palette and resolution fields empty.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The file size is headers plus 4 bytes per pixel, so for 7 by 5 it is 54 + 140 = 194.
    qToLittleEndian<quint32>(54 + w * h * 4, bmp.data() + 2);
    // The pixels start straight after the two headers.
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(w, bmp.data() + 18);
    // A negative height marks rows stored top-down.
    qToLittleEndian<qint32>(topDown ? -h : h, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(32, bmp.data() + 28);
    for (int y = 0; y < h; ++y)
        bmp.append(reinterpret_cast<const char*>(image.constScanLine(topDown ? y : h - 1 - y)), w * 4);
    return bmp;
}

QImage QtReads(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Converting to RGB32 makes the comparisons independent of which format each reader returns.
    return QImageReader(&buffer, "BMP").read().convertToFormat(QImage::Format_RGB32);
}

struct Pictures : ::testing::Test {
    QTemporaryDir dir;
    // Every call in a test writes the same file name, truncating it, so each case replaces the
    // last case's bytes.
    QString Write(const QByteArray& bytes)
    {
        QFile file(dir.filePath(QStringLiteral("picture")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return file.fileName();
    }
};

}  // namespace

TEST_F(Pictures, BmpsReadAsQtsOwnReaderReadsThem)
{
    const QByteArray plain = Bmp32(Sample(QImage::Format_RGB32));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"32-bit, bottom-up", plain},
        {"32-bit, top-down", Bmp32(Sample(QImage::Format_RGB32), true)},
        {"24-bit, left to Qt's reader", Encoded(Sample(QImage::Format_RGB888), "BMP")},
    };
    const QImage expected = Sample(QImage::Format_RGB32);
    for (const auto& c : cases) {
        const QImage read = ReadPicture(Write(c.bytes), "BMP");
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), expected) << c.name;
        // The result must match both the drawn sample and Qt's reader, including the 24-bit file
        // that the copying path leaves to Qt.
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), QtReads(c.bytes)) << c.name;
    }
}

TEST_F(Pictures, TheUnusedFourthByteNeverMakesAPixelTransparent)
{
    QByteArray bmp = Bmp32(Sample(QImage::Format_RGB32));
    const int offset = qFromLittleEndian<qint32>(bmp.constData() + 10);
    // Byte 3 of each 4-byte pixel is the unused fourth byte. Every one of them is set to 0 to look
    // like a zero alpha.
    for (int i = offset + 3; i < bmp.size(); i += 4)
        bmp[i] = 0;
    const QImage read = ReadPicture(Write(bmp), "BMP");
    ASSERT_FALSE(read.isNull());
    // The top byte of the pixel is alpha, which must stay fully opaque.
    EXPECT_EQ(read.pixel(3, 2) >> 24, 0xFFu);
    EXPECT_EQ(read, Sample(QImage::Format_RGB32));
}

TEST_F(Pictures, DamagedFilesFareAsWithQtsReaderAndMissingOnesGiveNoPicture)
{
    const QByteArray plain = Bmp32(Sample(QImage::Format_RGB32));
    QByteArray huge = plain;
    // At 1 << 30 pixels wide, one row would need 4 GiB, far beyond the bytes present.
    qToLittleEndian<qint32>(1 << 30, huge.data() + 18);
    QByteArray pastTheEnd = plain;
    // The pixel offset equals the file size, so the pixel data starts exactly at the end.
    qToLittleEndian<quint32>(quint32(plain.size()), pastTheEnd.data() + 10);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated rows", plain.left(plain.size() - 9)},
        {"header only", plain.left(54)},
        {"a width past any screen", huge},
        {"pixels start past the end", pastTheEnd},
        {"not a BMP", QByteArray("GIF89a not a bitmap at all")},
        {"empty", QByteArray()},
    };
    // Qt's reader shows what a truncated file holds (the rest of the picture
    // undefined); the copying path must leave such files to it and never
    // read past the end.
    for (const auto& c : cases) {
        const QImage read = ReadPicture(Write(c.bytes), "BMP");
        EXPECT_EQ(read.isNull(), QtReads(c.bytes).isNull()) << c.name;
        // Only nullness and size are compared, since the contents of a truncated picture are
        // undefined.
        EXPECT_EQ(read.size(), QtReads(c.bytes).size()) << c.name;
    }
    EXPECT_TRUE(ReadPicture(Write(huge), "BMP").isNull());
    EXPECT_TRUE(ReadPicture(dir.filePath(QStringLiteral("missing.bmp")), "BMP").isNull());
}

TEST_F(Pictures, OtherFormatsGoToTheirOwnReader)
{
    const QImage sample = Sample(QImage::Format_ARGB32);
    // The alpha channel of the ARGB32 sample must survive the PNG reader.
    EXPECT_EQ(ReadPicture(Write(Encoded(sample, "PNG")), "PNG").convertToFormat(QImage::Format_ARGB32), sample);
    // The named format is trusted: a PNG is no BMP.
    EXPECT_TRUE(ReadPicture(Write(Encoded(sample, "PNG")), "BMP").isNull());
}
