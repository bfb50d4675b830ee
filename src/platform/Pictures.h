#pragma once
// Pictures of a known format, read with Qt's own reader for that format;
// uncompressed 32-bit BMPs are copied row by row. Letting QImage find the
// reader instead loads every image-format plug-in installed on the machine
// (GIF, ICO, JPEG…), which cost the launcher more than its pictures did.

#include <QImage>
#include <QString>

// The picture in the file; a null image when it is missing or not a picture
// of that format ("PNG", "BMP").
QImage ReadPicture(const QString& path, const char* format);
