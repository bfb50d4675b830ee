#include "platform/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

namespace {

// Larger files, and every other kind of BMP, go to Qt's reader.
constexpr qint64 MaxPlainBmpBytes = 64 * 1024 * 1024;
constexpr int MaxPlainBmpSide = 16384;

// An uncompressed 32-bit BMP (what the launcher's pictures are) is its rows
// as they stand: copying them is far cheaper than Qt's pixel-by-pixel reader.
// Anything else gives a null image.
QImage PlainBmp(const QByteArray& bytes)
{
    if (bytes.size() < 54 || !bytes.startsWith("BM"))
        return {};
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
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
    if (offset < 14 + header || offset + stride * rows > bytes.size())
        return {};
    QImage image(int(width), int(rows), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Rows run bottom-up unless the height is negative; the fourth byte of
    // a pixel is unused.
    for (qint64 y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(int(height > 0 ? rows - 1 - y : y)));
        std::memcpy(line, bytes.constData() + offset + y * stride, size_t(stride));
        for (qint64 x = 0; x < width; ++x)
            line[x] |= 0xFF000000u;
    }
    return image;
}

QImage QtRead(QIODevice* device, const char* format)
{
    QImageReader reader(device, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage ReadPicture(const QString& path, const char* format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (qstricmp(format, "BMP") == 0 && file.size() <= MaxPlainBmpBytes) {
        QByteArray bytes = file.readAll();
        const QImage plain = PlainBmp(bytes);
        if (!plain.isNull())
            return plain;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return QtRead(&buffer, format);
    }
    return QtRead(&file, format);
}
