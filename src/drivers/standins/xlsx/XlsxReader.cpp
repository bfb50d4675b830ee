#include "drivers/standins/xlsx/XlsxReader.h"

#include "platform/Numbers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

#include <cmath>
#include <memory>

namespace {

struct XlsxRefusal {
    QString why;
};

[[noreturn]] void Refuse(const QString& why)
{
    throw XlsxRefusal{why};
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
            Refuse(QStringLiteral("not a readable zip package: ") + message);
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
            Refuse(name + QStringLiteral(": part too large"));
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
                Refuse(name + QStringLiteral(": part too large"));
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
    QXmlStreamReader xml(part);
    while (NextElement(xml))
        if (xml.name() == u"si")
            strings.append(StringItem(xml));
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

QString NumberText(const QString& value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        Refuse(QStringLiteral("bad number ") + value.left(40));
    // Adding zero turns a stored -0 into 0, as spreadsheets show it.
    return GeneralText(number + 0.0);
}

QString CellText(const QString& type, const QString& value, const QString& inlineText,
                 const QStringList& shared)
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
        return value.isEmpty() ? QString() : NumberText(value);
    return value;   // formula strings, booleans, errors, dates: as written
}

class SheetReader {
public:
    SheetReader(const QByteArray& part, const QStringList& shared) : xml_(part), shared_(shared) {}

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
        const QXmlStreamAttributes a = xml_.attributes();
        const QString type = a.value(QLatin1String("t")).toString();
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
        if (!sheet_.SetText(at.row, at.column, CellText(type, value, inlineText, shared_)))
            Refuse(QStringLiteral("cell text too long"));
    }

    SpreadsheetCellRef Position(const QString& address) const
    {
        if (address.isEmpty()) {
            if (column_ >= SpreadsheetMaxColumns)
                Refuse(QStringLiteral("too many cells in row %1").arg(row_));
            return {row_, column_ + 1};
        }
        const std::optional<SpreadsheetCellRef> at = ParseCellAddress(address);
        if (!at)
            Refuse(QStringLiteral("bad cell reference ") + address.left(40));
        return *at;
    }

    QXmlStreamReader xml_;
    const QStringList& shared_;
    SpreadsheetSheet sheet_;
    int row_ = 0;
    int column_ = 0;
};

SpreadsheetWorkbook ReadWorkbook(Package& package)
{
    const WorkbookListing listing = ListWorkbook(package.RequiredPart(QStringLiteral("xl/workbook.xml")));
    const QHash<QString, Relationship> relationships =
        Relationships(package.RequiredPart(QStringLiteral("xl/_rels/workbook.xml.rels")));
    QStringList shared;
    for (const Relationship& relationship : relationships)
        if (relationship.type.endsWith(u"/sharedStrings"))
            shared = SharedStrings(package.RequiredPart(PartName(relationship)));

    SpreadsheetWorkbook workbook;
    for (const SheetListing& listed : listing.sheets) {
        const auto relationship = relationships.constFind(listed.relationshipId);
        if (relationship == relationships.constEnd())
            Refuse(QStringLiteral("sheet without a part: ") + listed.name);
        // Chart sheets hold no cells; they stay in the list so the active tab still counts right.
        if (relationship->type.endsWith(u"/worksheet"))
            workbook.sheets.push_back(
                SheetReader(package.RequiredPart(PartName(*relationship)), shared).Read(listed.name));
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Refuse(file.errorString());
    const QByteArray bytes = file.read(XlsxMaxFileBytes + 1);
    if (bytes.size() > XlsxMaxFileBytes)
        Refuse(QStringLiteral("file too large"));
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
