#include "platform/Pictures.h"

#include "platform/SafeFiles.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr int MaxPlainBmpSide = 16384;

// An uncompressed 32-bit BMP (what the launcher's pictures are) is its rows
// as they stand: reading them straight into the image is far cheaper than
// Qt's pixel-by-pixel reader. Anything else gives a null image.
QImage PlainBmp(QIODevice& in)
{
    const QByteArray head = in.peek(54);
    if (head.size() < 54 || !head.startsWith("BM"))
        return {};
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(head.constData() + at); };
    const qint64 offset = u32(10);
    const qint64 header = u32(14);
    const qint64 width = qint32(u32(18));
    const qint64 height = qint32(u32(22));
    if (header < 40 || u16(26) != 1 || u16(28) != 32 || u32(30) != 0)
        return {};
    const qint64 rows = qAbs(height);
    if (width < 1 || width > MaxPlainBmpSide || rows < 1 || rows > MaxPlainBmpSide)
        return {};
    const qint64 stride = width * 4;
    if (offset < 14 + header || offset + stride * rows > in.size() || !in.seek(offset))
        return {};
    QImage image(int(width), int(rows), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Rows run bottom-up unless the height is negative; the fourth byte of
    // a pixel is unused.
    for (qint64 y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(int(height > 0 ? rows - 1 - y : y)));
        if (in.read(reinterpret_cast<char*>(line), stride) != stride)
            return {};
        for (qint64 x = 0; x < width; ++x)
            line[x] |= 0xFF000000u;
    }
    return image;
}

}  // namespace

QImage ReadPicture(const QString& path, const char* format)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    if (qstricmp(format, "BMP") == 0) {
        const QImage plain = PlainBmp(file);
        if (!plain.isNull() || !file.seek(0))
            return plain;
    }
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
