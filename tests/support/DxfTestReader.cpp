/*
 * Parses ASCII DXF bytes in two steps. Pairs splits the text into group-code/value pairs. ReadDxf
 * then walks the sections, letting ReadHeader collect header variables and ReadEntities collect
 * entities, and skips every other section up to its ENDSEC. The index i is shared by reference, so
 * each reader stops on the code-0 pair that ends its part and ReadDxf finishes the section. Errors
 * go into DxfReadFile::error, and ReadDxf keeps whatever it read before the error.
 */
#include "DxfTestReader.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <limits>

double DxfReadEntity::Number(int code) const
{
    // Absent codes and values that are not numbers both give NaN; the value is trimmed first, so a
    // padded number still parses.
    const auto it = groups.find(code);
    if (it == groups.end())
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double value = it->second.trimmed().toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

DxfReadPoint DxfReadEntity::Point(int base) const
{
    // Point(10) reads codes 10, 20 and 30; Point(11) reads 11, 21 and 31.
    return {Number(base), Number(base + 10), Number(base + 20)};
}

QString DxfReadEntity::Text() const
{
    const auto it = groups.find(1);
    return it == groups.end() ? QString() : DecodeDxfText(it->second);
}

// \U+XXXX, or \U+000XXXXX for a character beyond the basic plane (a basic
// one is at least U+0080, so its escape and four hex digits after it never
// read as one), and %%% for a percent sign.
QString DecodeDxfText(const QString& value)
{
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        bool wide = false;
        bool ok = false;
        // Both widths are tried at every position. The eight-digit form wins only when all eight
        // digits parse to a code point from U+10000 to U+10FFFF; otherwise the four-digit form is
        // tried.
        const uint wideCode = value.mid(i + 3, 8).toUInt(&wide, 16);
        const uint code = value.mid(i + 3, 4).toUInt(&ok, 16);
        const bool escape = value.mid(i, 3) == QLatin1String("\\U+");
        if (escape && wide && value.mid(i + 3, 8).size() == 8 && wideCode >= 0x10000 && wideCode <= 0x10FFFF) {
            text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&wideCode), 1);
            // The loop's own increment completes each step: 10 plus 1 skips the 11 characters of
            // the prefix and eight digits. Likewise 6 plus 1 skips the 7 characters of a
            // four-digit escape, and 2 plus 1 skips the three percent signs.
            i += 10;
        } else if (escape && ok && value.mid(i + 3, 4).size() == 4) {
            // For example, \U+4E2D becomes the single character U+4E2D.
            text += QChar(static_cast<char16_t>(code));
            i += 6;
        } else if (value.mid(i, 3) == QLatin1String("%%%")) {
            text += QLatin1Char('%');
            i += 2;
        } else {
            text += value[i];
        }
    }
    return text;
}

namespace {

struct Pair {
    int code = 0;
    QString value;
};

std::optional<std::vector<Pair>> Pairs(const QByteArray& bytes, QString& error)
{
    for (const char c : bytes) {
        // Any byte above 0x7F rejects the whole file before it is split into lines.
        if (static_cast<unsigned char>(c) > 0x7F) {
            error = "non-ASCII byte";
            return std::nullopt;
        }
    }
    QStringList lines = QString::fromLatin1(bytes).split('\n');
    // A final newline leaves one empty line behind; dropping it makes "0\nEOF\n" two lines and one
    // pair.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() % 2 != 0) {
        error = "odd number of lines";
        return std::nullopt;
    }
    std::vector<Pair> pairs;
    // Codes are trimmed before parsing, while values lose only a trailing carriage return. The
    // reported line is the 1-based number of the code line.
    for (int i = 0; i < lines.size(); i += 2) {
        bool ok = false;
        QString value = lines[i + 1];
        if (value.endsWith('\r'))
            value.chop(1);
        pairs.push_back({lines[i].trimmed().toInt(&ok), value});
        if (!ok) {
            error = QString("bad group code at line %1").arg(i + 1);
            return std::nullopt;
        }
    }
    return pairs;
}

void ReadHeader(const std::vector<Pair>& pairs, size_t& i, DxfReadFile& file)
{
    // Stops at the next code-0 pair without consuming it, leaving ReadDxf to skip to ENDSEC.
    while (i < pairs.size() && pairs[i].code != 0) {
        if (pairs[i].code != 9) {
            ++i;
            continue;
        }
        const QString name = pairs[i++].value;
        DxfReadEntity holder;
        // A variable's groups run until the next code 9 or code 0.
        while (i < pairs.size() && pairs[i].code != 9 && pairs[i].code != 0) {
            holder.groups.emplace(pairs[i].code, pairs[i].value);
            ++i;
        }
        // $ACADVER keeps its raw group 1. Every other variable is stored as its point at code 10,
        // which reads as NaN for variables that are not points.
        if (name == "$ACADVER")
            file.version = holder.groups.count(1) ? holder.groups.find(1)->second : QString();
        else
            file.header[name] = holder.Point(10);
    }
}

void ReadEntities(const std::vector<Pair>& pairs, size_t& i, DxfReadFile& file)
{
    // Each entity starts at a code-0 pair holding its type and runs to the next code 0.
    while (i < pairs.size() && !(pairs[i].code == 0 && pairs[i].value == "ENDSEC")) {
        DxfReadEntity entity;
        entity.type = pairs[i++].value;
        while (i < pairs.size() && pairs[i].code != 0) {
            entity.groups.emplace(pairs[i].code, pairs[i].value);
            ++i;
        }
        // A VERTEX that follows a POLYLINE becomes one of its points and SEQEND is dropped, so a
        // polyline reads as one entity. A VERTEX after anything else stays an entity of its own.
        if (entity.type == "VERTEX" && !file.entities.empty() && file.entities.back().type == "POLYLINE")
            file.entities.back().vertices.push_back(entity.Point(10));
        else if (entity.type != "SEQEND")
            file.entities.push_back(entity);
    }
}

}  // namespace

DxfReadFile ReadDxf(const QByteArray& bytes)
{
    DxfReadFile file;
    const auto pairs = Pairs(bytes, file.error);
    if (!pairs)
        return file;
    size_t i = 0;
    bool ended = false;
    while (i < pairs->size()) {
        const Pair& p = (*pairs)[i++];
        // EOF must be the last pair; anything after it leaves ended false, so the file reports no
        // EOF at the end.
        if (p.code == 0 && p.value == "EOF") {
            ended = i == pairs->size();
            break;
        }
        // Each section must open with 0 SECTION followed by a code 2 name.
        if (p.code != 0 || p.value != "SECTION" || i >= pairs->size() || (*pairs)[i].code != 2) {
            file.error = "expected a section";
            return file;
        }
        const QString section = (*pairs)[i++].value;
        if (section == "HEADER")
            ReadHeader(*pairs, i, file);
        else if (section == "ENTITIES")
            ReadEntities(*pairs, i, file);
        // Whatever a section reader left, and any section other than HEADER and ENTITIES, is
        // skipped up to its ENDSEC, which is then stepped over.
        while (i < pairs->size() && !((*pairs)[i].code == 0 && (*pairs)[i].value == "ENDSEC"))
            ++i;
        ++i;  // ENDSEC
    }
    if (!ended)
        file.error = "no EOF at the end";
    return file;
}

std::optional<DxfReadFile> ReadDxfFile(const QString& path)
{
    QFile f(path);
    // Gives nullopt only when the file cannot be opened; a parse failure comes back as a
    // DxfReadFile with error set.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadDxf(f.readAll());
}
