// The DXF writer on arbitrary texts: a text entity must stay one value line
// of plain printable ASCII, so no text can end the file early or smuggle in
// entities of its own.

#include "drivers/standins/DxfDrawing.h"

#include <QList>

namespace {
bool PlainAscii(const QByteArray& line)
{
    for (char ch : line)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7E)
            return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray value = DxfTextValue(text);
    if (!PlainAscii(value))
        __builtin_trap();

    const std::vector<DxfEntity> entities = {DxfText{text, {1, 2, 0}, 2.0}, DxfLine{{0, 0, 0}, {1, 1, 0}}};
    QList<QByteArray> lines = DxfFile(entities).split('\n');
    if (lines.takeLast() != QByteArray())
        __builtin_trap();
    if (lines.size() % 2 != 0)
        __builtin_trap();
    int texts = 0, eofs = 0, values = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed();
        QByteArray line = lines[i + 1];
        if (line.endsWith('\r'))
            line.chop(1);
        if (!PlainAscii(line))
            __builtin_trap();
        texts += code == "0" && line == "TEXT";
        eofs += code == "0" && line == "EOF";
        values += code == "1" && line == value;
    }
    if (texts != 1 || eofs != 1 || values < 1)
        __builtin_trap();
    return 0;
}
