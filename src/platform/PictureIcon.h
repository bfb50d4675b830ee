#pragma once
// An icon made of pictures of one known format, one a size, each read when
// the platform first asks for that size. QIcon::addFile reads every file at
// once and asks every image-format plug-in what each one is; an offscreen
// start asks for no size at all.

#include <QIcon>
#include <QSize>
#include <QString>

#include <vector>

struct IconPicture {
    QSize size;
    QString path;
};

QIcon PictureIcon(std::vector<IconPicture> pictures, const char* format);
