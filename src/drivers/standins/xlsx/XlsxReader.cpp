#include "drivers/standins/xlsx/XlsxReader.h"

#include "platform/Numbers.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct XlsxRefusal {
    QString why;
};

// What the user is told, with the technical detail after it.
enum class Refusal { Damaged, TooLarge, NotAWorkbook, Unreadable };

[[noreturn]] void Refuse(Refusal kind, const QString& detail)
{
    static const char* const Leads[] = {"工作簿已损坏", "工作簿太大", "不是Excel工作簿", "文件打不开"};
    throw XlsxRefusal{QString::fromUtf8(Leads[static_cast<int>(kind)]) + QStringLiteral("（") + detail +
                      QStringLiteral("）")};
}

[[noreturn]] void Refuse(const QString& detail)
{
    Refuse(Refusal::Damaged, detail);
}

// Counts what the parts hold: a small part can name millions of empty strings or cells.
void Count(qint64& count, qint64 limit, const char* what)
{
    if (++count > limit)
        Refuse(Refusal::TooLarge, QStringLiteral("more than %1 %2").arg(limit).arg(QLatin1String(what)));
}

// The zip package, opened from bytes already in memory so that what is
// checked is what is read.
class Package {
public:
    explicit Package(QByteArray bytes) : bytes_(std::move(bytes))
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes_.constData(), bytes_.size(), 0, &error);
        if (source)
            zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (source && !zip_)
            zip_source_free(source);
        const QString message = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        if (!zip_)
            Refuse(Refusal::NotAWorkbook, QStringLiteral("not a readable zip package: ") + message);
    }
    ~Package() { zip_discard(zip_); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The bytes of a part, or nothing when the package has no such part.
    std::optional<QByteArray> Part(const QString& name)
    {
        const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip_, index, 0, &stat) != 0)
            Refuse(name + QStringLiteral(": unreadable entry"));
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(XlsxMaxPartBytes))
            Refuse(Refusal::TooLarge, name + QStringLiteral(": part too large"));
        return ReadEntry(name, index);
    }

    QByteArray RequiredPart(const QString& name)
    {
        std::optional<QByteArray> part = Part(name);
        if (!part)
            Refuse(name + QStringLiteral(": part missing"));
        return *part;
    }

private:
    // The entry's stated size is not trusted: reading stops at the caps.
    QByteArray ReadEntry(const QString& name, zip_int64_t index)
    {
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip_, index, 0), zip_fclose);
        if (!file)
            Refuse(name + QStringLiteral(": cannot open part"));
        QByteArray data;
        char buffer[65536];
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
            if (got < 0)
                Refuse(name + QStringLiteral(": damaged part"));
            if (got == 0)
                break;
            data.append(buffer, static_cast<qsizetype>(got));
            if (data.size() > XlsxMaxPartBytes || totalRead_ + data.size() > XlsxMaxTotalBytes)
                Refuse(Refusal::TooLarge, name + QStringLiteral(": part too large"));
        }
        totalRead_ += data.size();
        return data;
    }

    QByteArray bytes_;
    zip_t* zip_ = nullptr;
    qint64 totalRead_ = 0;
};

void CheckXml(const QXmlStreamReader& xml)
{
    if (xml.hasError())
        Refuse(QStringLiteral("malformed XML at line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (xml.tokenType() == QXmlStreamReader::DTD)
        Refuse(QStringLiteral("document type declarations are not accepted"));
}

// Moves to the next start element at any depth; false at the document's end.
bool NextElement(QXmlStreamReader& xml)
{
    while (!xml.atEnd()) {
        xml.readNext();
        CheckXml(xml);
        if (xml.isStartElement())
            return true;
    }
    CheckXml(xml);
    return false;
}

// Calls `child` for each start element directly inside the current one and
// returns after its end element. `child` must consume the element it is given.
template <typename Child>
void ForEachChild(QXmlStreamReader& xml, Child&& child)
{
    for (;;) {
        xml.readNext();
        CheckXml(xml);
        if (xml.atEnd() || xml.isEndElement())
            return;
        if (xml.isStartElement())
            child();
    }
}

QString ElementText(QXmlStreamReader& xml)
{
    const QString text = xml.readElementText();
    CheckXml(xml);
    return text;
}

void Skip(QXmlStreamReader& xml)
{
    xml.skipCurrentElement();
    CheckXml(xml);
}

// The text of a shared or inline string: its <t>, or the <t> of each rich
// text run; phonetic runs are not part of the text. A flat walk, so that no
// nesting depth can exhaust the stack.
QString StringItem(QXmlStreamReader& xml)
{
    QString text;
    for (int depth = 1; depth > 0;) {
        xml.readNext();
        CheckXml(xml);
        if (xml.atEnd())
            Refuse(QStringLiteral("unfinished string"));
        if (xml.isStartElement() && xml.name() == u"t")
            text += ElementText(xml);
        else if (xml.isStartElement() && xml.name() == u"rPh")
            Skip(xml);
        else if (xml.isStartElement())
            ++depth;
        else if (xml.isEndElement())
            --depth;
    }
    return text;
}

QStringList SharedStrings(const QByteArray& part)
{
    QStringList strings;
    qint64 count = 0;
    QXmlStreamReader xml(part);
    while (NextElement(xml)) {
        if (xml.name() != u"si")
            continue;
        Count(count, XlsxMaxSharedStrings, "shared strings");
        strings.append(StringItem(xml));
    }
    return strings;
}

struct Relationship {
    QString type;
    QString target;
    bool external = false;
};

QHash<QString, Relationship> Relationships(const QByteArray& part)
{
    QHash<QString, Relationship> relationships;
    QXmlStreamReader xml(part);
    while (NextElement(xml)) {
        if (xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        relationships.insert(a.value(QLatin1String("Id")).toString(),
                             {a.value(QLatin1String("Type")).toString(), a.value(QLatin1String("Target")).toString(),
                              a.value(QLatin1String("TargetMode")) == u"External"});
    }
    return relationships;
}

// Part names inside the package; targets are relative to the workbook's folder.
QString PartName(const Relationship& relationship)
{
    if (relationship.external)
        Refuse(QStringLiteral("external part ") + relationship.target);
    const QString& target = relationship.target;
    return QDir::cleanPath(target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target);
}

struct SheetListing {
    QString name;
    QString relationshipId;
};

struct WorkbookListing {
    std::vector<SheetListing> sheets;
    int activeTab = 0;
};

WorkbookListing ListWorkbook(const QByteArray& part)
{
    WorkbookListing listing;
    QXmlStreamReader xml(part);
    while (NextElement(xml)) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"sheet") {
            // The relationship id is the one attribute whose local name is "id".
            QString id;
            for (const QXmlStreamAttribute& attribute : a)
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            listing.sheets.push_back({a.value(QLatin1String("name")).toString(), id});
        } else if (xml.name() == u"workbookView" && a.hasAttribute(QLatin1String("activeTab"))) {
            listing.activeTab = a.value(QLatin1String("activeTab")).toInt();
        }
    }
    return listing;
}

// The decimals of a cell style whose number format shows fixed decimals
// ("0", "0.000"), or -1 for the general form; by style index.
using StyleDecimals = std::vector<int>;

int FormatDecimals(const QString& code)
{
    static const QRegularExpression fixed(QStringLiteral("^0(\\.(0+))?$"));
    const QRegularExpressionMatch match = fixed.match(code);
    return match.hasMatch() ? static_cast<int>(match.capturedLength(2)) : -1;
}

StyleDecimals CellStyles(const QByteArray& part)
{
    QHash<int, int> formats = {{1, 0}, {2, 2}};  // the built-in "0" and "0.00"
    StyleDecimals styles;
    QXmlStreamReader xml(part);
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        CheckXml(xml);
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellFormats = false;
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"numFmt")
            formats.insert(a.value(QLatin1String("numFmtId")).toInt(),
                           FormatDecimals(a.value(QLatin1String("formatCode")).toString()));
        else if (xml.name() == u"cellXfs")
            inCellFormats = true;
        else if (inCellFormats && xml.name() == u"xf" && static_cast<qint64>(styles.size()) < XlsxMaxCells)
            styles.push_back(formats.value(a.value(QLatin1String("numFmtId")).toInt(), -1));
    }
    return styles;
}

QString NumberText(const QString& value, int decimals)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        Refuse(QStringLiteral("bad number ") + value.left(40));
    // Adding zero turns a stored -0 into 0, as spreadsheets show it.
    return decimals >= 0 ? FixedText(number + 0.0, decimals) : GeneralText(number + 0.0);
}

QString CellText(const QString& type, const QString& value, const QString& inlineText,
                 const QStringList& shared, int decimals)
{
    if (type == u"s") {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= shared.size())
            Refuse(QStringLiteral("bad shared string index ") + value.left(40));
        return shared[index];
    }
    if (type == u"inlineStr")
        return inlineText;
    if (type.isEmpty() || type == u"n")
        return value.isEmpty() ? QString() : NumberText(value, decimals);
    return value;   // formula strings, booleans, errors, dates: as written
}

class SheetReader {
public:
    SheetReader(const QByteArray& part, const QStringList& shared, const StyleDecimals& styles, qint64& cells)
        : xml_(part), shared_(shared), styles_(styles), cells_(cells)
    {
    }

    SpreadsheetSheet Read(const QString& name)
    {
        sheet_.name = name;
        while (NextElement(xml_)) {
            if (xml_.name() == u"row")
                StartRow();
            else if (xml_.name() == u"c")
                ReadCell();
        }
        return std::move(sheet_);
    }

private:
    // Row and cell positions may be left out; they then follow the previous one.
    void StartRow()
    {
        const QString r = xml_.attributes().value(QLatin1String("r")).toString();
        bool ok = true;
        row_ = r.isEmpty() ? row_ + 1 : r.toInt(&ok);
        if (!ok || row_ < 1 || row_ > SpreadsheetMaxRows)
            Refuse(QStringLiteral("bad row number ") + r.left(40));
        column_ = 0;
    }

    void ReadCell()
    {
        if (row_ == 0)
            Refuse(QStringLiteral("cell outside a row"));
        Count(cells_, XlsxMaxCells, "cells");
        const QXmlStreamAttributes a = xml_.attributes();
        const QString type = a.value(QLatin1String("t")).toString();
        const qsizetype style = a.value(QLatin1String("s")).toInt();
        const QString address = a.value(QLatin1String("r")).toString();
        QString value;
        QString inlineText;
        ForEachChild(xml_, [&] {
            if (xml_.name() == u"v")
                value = ElementText(xml_);
            else if (xml_.name() == u"is")
                inlineText = StringItem(xml_);
            else
                Skip(xml_);
        });
        const SpreadsheetCellRef at = Position(address);
        column_ = at.column;
        if (!sheet_.SetText(at.row, at.column, CellText(type, value, inlineText, shared_,
                                                              style >= 0 && style < static_cast<qsizetype>(styles_.size()) ? styles_[style] : -1)))
            Refuse(QStringLiteral("cell text too long"));
    }

    SpreadsheetCellRef Position(const QString& address) const
    {
        if (address.isEmpty()) {
            if (column_ >= SpreadsheetMaxColumns)
                Refuse(Refusal::TooLarge, QStringLiteral("too many cells in row %1").arg(row_));
            return {row_, column_ + 1};
        }
        const std::optional<SpreadsheetCellRef> at = ParseCellAddress(address);
        if (!at)
            Refuse(QStringLiteral("bad cell reference ") + address.left(40));
        return *at;
    }

    QXmlStreamReader xml_;
    const QStringList& shared_;
    const StyleDecimals& styles_;
    qint64& cells_;
    SpreadsheetSheet sheet_;
    int row_ = 0;
    int column_ = 0;
};

SpreadsheetWorkbook ReadWorkbook(Package& package)
{
    const std::optional<QByteArray> workbookPart = package.Part(QStringLiteral("xl/workbook.xml"));
    if (!workbookPart)
        Refuse(Refusal::NotAWorkbook, QStringLiteral("no xl/workbook.xml"));
    const WorkbookListing listing = ListWorkbook(*workbookPart);
    const QHash<QString, Relationship> relationships =
        Relationships(package.RequiredPart(QStringLiteral("xl/_rels/workbook.xml.rels")));
    QStringList shared;
    StyleDecimals styles;
    for (const Relationship& relationship : relationships) {
        if (relationship.type.endsWith(u"/sharedStrings"))
            shared = SharedStrings(package.RequiredPart(PartName(relationship)));
        else if (relationship.type.endsWith(u"/styles"))
            styles = CellStyles(package.RequiredPart(PartName(relationship)));
    }
    qint64 cells = 0;

    SpreadsheetWorkbook workbook;
    for (const SheetListing& listed : listing.sheets) {
        const auto relationship = relationships.constFind(listed.relationshipId);
        if (relationship == relationships.constEnd())
            Refuse(QStringLiteral("sheet without a part: ") + listed.name);
        // Chart sheets hold no cells; they stay in the list so the active tab still counts right.
        if (relationship->type.endsWith(u"/worksheet"))
            workbook.sheets.push_back(
                SheetReader(package.RequiredPart(PartName(*relationship)), shared, styles, cells).Read(listed.name));
        else
            workbook.sheets.push_back({listed.name, {}});
    }
    if (workbook.sheets.empty())
        Refuse(QStringLiteral("the workbook has no sheet"));
    const int count = static_cast<int>(workbook.sheets.size());
    workbook.activeSheet = listing.activeTab >= 0 && listing.activeTab < count ? listing.activeTab : 0;
    return workbook;
}

QByteArray FileBytes(const QString& path)
{
    QFile file;
    QString why;
    if (!OpenRegularFile(file, path, &why))
        Refuse(Refusal::Unreadable, why);
    const QByteArray bytes = file.read(XlsxMaxFileBytes + 1);
    if (bytes.size() > XlsxMaxFileBytes)
        Refuse(Refusal::TooLarge, QStringLiteral("file too large"));
    return bytes;
}

}  // namespace

std::optional<SpreadsheetWorkbook> ReadXlsx(const QString& path, QString* why)
{
    try {
        Package package(FileBytes(path));
        return ReadWorkbook(package);
    } catch (const XlsxRefusal& refusal) {
        if (why)
            *why = refusal.why;
        return std::nullopt;
    }
}
