/*
 * Builds a whole AVI file in memory. Each colour becomes one JPEG frame, and the header list
 * describes one MJPG video stream sized by the largest frame. The movi list holds the frames as
 * 00dc chunks, and an idx1 index points at each of them. Chunk and List wrap data in RIFF's form
 * of a tag followed by a little-endian length.
 */
#pragma once
// Writes a tiny Motion-JPEG AVI of solid-colour frames, so the player can be
// tested on a real video without third-party media.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <vector>

namespace mjpegavi {

inline void U32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
inline void U16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
inline QByteArray Chunk(const char* id, const QByteArray& data)
{
    QByteArray out(id, 4);
    U32(out, static_cast<quint32>(data.size()));
    out += data;
    // RIFF chunks start on even offsets, so an odd payload gets one pad byte that the size field
    // does not count; for example, 5 bytes of data give a 14-byte chunk (4 tag, 4 size, 5 data, 1
    // pad).
    if (data.size() % 2)
        out += '\0';
    return out;
}
inline QByteArray List(const char* type, const QByteArray& data)
{
    // The list type is counted inside the LIST size, so a movi list with 100 bytes of data has a
    // size of 104.
    return Chunk("LIST", QByteArray(type, 4) + data);
}

}  // namespace mjpegavi

inline QByteArray MjpegAvi(int width, int height, const std::vector<QColor>& frames, int fps = 5)
{
    using namespace mjpegavi;
    std::vector<QByteArray> jpegs;
    quint32 largest = 0;
    for (const QColor& colour : frames) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        largest = std::max(largest, static_cast<quint32>(jpeg.size()));
        jpegs.push_back(jpeg);
    }
    const quint32 count = static_cast<quint32>(frames.size());

    QByteArray avih;
    // The first two values are microseconds per frame and a byte rate taken from the largest
    // frame; at 5 fps they are 200000 and 5 times the largest frame.
    for (quint32 v : {quint32(1000000 / fps), largest * fps, 0u, 0x10u /* has index */, count, 0u, 1u, largest,
                      quint32(width), quint32(height), 0u, 0u, 0u, 0u})
        U32(avih, v);

    QByteArray strh("vidsMJPG", 8);
    U32(strh, 0);            // flags
    U16(strh, 0);            // priority
    U16(strh, 0);            // language
    for (quint32 v : {0u, 1u, quint32(fps), 0u, count, largest, 0xFFFFFFFFu, 0u})
        U32(strh, v);        // initial frames, scale, rate, start, length, buffer, quality, sample size
    for (int v : {0, 0, width, height})
        U16(strh, static_cast<quint16>(v));

    QByteArray strf;
    U32(strf, 40);
    U32(strf, width);
    U32(strf, height);
    U16(strf, 1);
    U16(strf, 24);
    strf += "MJPG";
    for (quint32 v : {quint32(width * height * 3), 0u, 0u, 0u, 0u})
        U32(strf, v);

    const QByteArray hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    QByteArray movi;
    QByteArray index;
    for (const QByteArray& jpeg : jpegs) {
        index += "00dc";
        U32(index, 0x10);                                         // key frame
        // Offsets count from the "movi" tag, so the first frame sits at 4, just past that tag.
        U32(index, static_cast<quint32>(4 + movi.size()));        // from the "movi" tag
        U32(index, static_cast<quint32>(jpeg.size()));
        movi += Chunk("00dc", jpeg);
    }
    const QByteArray body = QByteArray("AVI ") + hdrl + List("movi", movi) + Chunk("idx1", index);
    return Chunk("RIFF", body);
}
