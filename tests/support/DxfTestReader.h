#pragma once
// A small reader of ASCII DXF files for tests: it parses the group codes
// independently of the writer, so tests check what a CAD program would read.

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

struct DxfReadPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct DxfReadEntity {
    QString type;                           // LINE, CIRCLE, ARC, POLYLINE, TEXT
    std::multimap<int, QString> groups;     // raw values by group code
    std::vector<DxfReadPoint> vertices;     // POLYLINE: its VERTEX points

    double Number(int code) const;          // NaN when absent
    DxfReadPoint Point(int base) const;     // codes base, base + 10, base + 20
    QString Text() const;                   // group 1 with \U+XXXX decoded
};

struct DxfReadFile {
    QString error;                          // empty when the file parsed
    std::map<QString, DxfReadPoint> header; // point variables ($EXTMIN ...)
    QString version;                        // $ACADVER
    std::vector<DxfReadEntity> entities;
};

DxfReadFile ReadDxf(const QByteArray& bytes);
std::optional<DxfReadFile> ReadDxfFile(const QString& path);
QString DecodeDxfText(const QString& value);
