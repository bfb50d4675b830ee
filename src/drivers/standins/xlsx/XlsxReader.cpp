#include "drivers/standins/xlsx/XlsxReader.h"

#include "platform/Numbers.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(XlsxLog, "lanhe.xlsx", QtWarningMsg)

// What the user is told; the technical detail goes to the log only.
enum class Refusal { Damaged, TooLarge, NotAWorkbook, Unreadable, OldFormat, Encrypted, Cancelled };

struct XlsxRefusal {
    QString why;
};

[[noreturn]] void Refuse(Refusal kind, const QString& detail, const QString& shown = {})
{
    static const char* const Leads[] = {"文件已损坏", "太大", "不是工作簿", "文件打不开",
                                        "旧格式（.xls）工作簿 — 请另存为 .xlsx", "有密码保护", ""};
    qCInfo(XlsxLog) << "workbook refused:" << detail;
    if (kind == Refusal::Cancelled)
        throw XlsxRefusal{WorkbookReadCancelled()};
    const QString lead = QString::fromUtf8(Leads[static_cast<int>(kind)]);
    throw XlsxRefusal{shown.isEmpty() ? lead : lead + QStringLiteral("（") + shown + QStringLiteral("）")};
}

[[noreturn]] void Refuse(const QString& detail)
{
    Refuse(Refusal::Damaged, detail);
}

[[noreturn]] void RefuseTooLarge(const QString& detail, const QString& shown)
{
    Refuse(Refusal::TooLarge, detail, shown);
}

// Counts what the parts hold: a small part can name millions of empty strings or cells.
void Count(qint64& count, qint64 limit, const char* what, const char* shownWhat)
{
    if (++count > limit)
        RefuseTooLarge(QStringLiteral("more than %1 %2").arg(limit).arg(QLatin1String(what)),
                       QStringLiteral("多于%1%2").arg(limit).arg(QString::fromUtf8(shownWhat)));
}

// Characters of the texts kept from all parts.
class TextBudget {
public:
    void Take(qsizetype characters)
    {
        used_ += characters;
        if (used_ > XlsxMaxTextCharacters)
            RefuseTooLarge(QStringLiteral("texts too long"),
                           QStringLiteral("文字多于%1个字符").arg(XlsxMaxTextCharacters));
    }

private:
    qint64 used_ = 0;
};

// The one place the file is opened: without waiting on a pipe or a device,
// regular files only. The package reads through the descriptor.
int OpenWorkbookFile(const QString& path)
{
    QString why;
    FileDescriptor file = OpenRegularFile(path, &why);
    if (!file.IsOpen())
        Refuse(Refusal::Unreadable, why, why);
    return file.Release();
}

qint64 FileSize(int fd)
{
    struct stat info {};
    return fstat(fd, &info) == 0 ? static_cast<qint64>(info.st_size) : 0;
}

QByteArray BytesAt(int fd, qint64 offset, qint64 count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    const ssize_t got = pread(fd, bytes.data(), static_cast<size_t>(count), static_cast<off_t>(offset));
    bytes.truncate(got > 0 ? got : 0);
    return bytes;
}

// An OLE compound file holds an old-format workbook, or an encrypted new one
// (Excel's and LibreOffice's alike), whose directory lists the stream
// "EncryptedPackage". Directory entries start on 128-byte boundaries with
// the name in UTF-16 and its length in bytes at offset 64.
bool IsEncryptedPackage(int fd, qint64 size)
{
    const QByteArray name = QByteArray::fromRawData(
        reinterpret_cast<const char*>(u"EncryptedPackage"), static_cast<qsizetype>(sizeof(u"EncryptedPackage")));
    constexpr qint64 Chunk = 1 << 20;
    for (qint64 at = 0; at < size; at += Chunk) {
        const QByteArray bytes = BytesAt(fd, at, Chunk);
        for (qsizetype entry = 0; entry + 66 <= bytes.size(); entry += 128)
            if (std::memcmp(bytes.constData() + entry, name.constData(), name.size()) == 0 &&
                static_cast<unsigned char>(bytes[entry + 64]) == name.size() && bytes[entry + 65] == 0)
                return true;
    }
    return false;
}

// Tells the kinds of file apart by their first bytes before the package is opened.
void CheckFileKind(int fd, qint64 size)
{
    if (size > XlsxMaxFileBytes)
        RefuseTooLarge(QStringLiteral("file too large"),
                       QStringLiteral("文件超过%1 MB").arg(XlsxMaxFileBytes / (1024 * 1024)));
    const QByteArray first = BytesAt(fd, 0, 8);
    if (first == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        if (IsEncryptedPackage(fd, size))
            Refuse(Refusal::Encrypted, QStringLiteral("encrypted package"));
        Refuse(Refusal::OldFormat, QStringLiteral("OLE compound file"));
    }
    if (!first.startsWith("PK\x03\x04") && !first.startsWith("PK\x05\x06"))
        Refuse(Refusal::NotAWorkbook, QStringLiteral("not a zip package"));
}

// The inflated bytes of all parts, bounded by the file's size.
class Inflation {
public:
    explicit Inflation(qint64 fileSize)
        : limit_(std::min(XlsxMaxInflatedBytes, std::max(XlsxInflatedFloorBytes, fileSize * XlsxMaxInflation)))
    {
    }
    bool Take(qint64 bytes)
    {
        used_ += bytes;
        return used_ <= limit_;
    }

private:
    qint64 used_ = 0;
    qint64 limit_;
};

// A part as it inflates. A failure is kept and the XML reader sees the end
// of the data; CheckXml then refuses with the failure rather than the XML's
// complaint. The entry's stated size is not trusted.
class PartDevice : public QIODevice {
public:
    PartDevice(zip_file_t* file, QString name, Inflation& inflation)
        : file_(file, zip_fclose), name_(std::move(name)), inflation_(inflation)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool atEnd() const override { return ended_; }

    void CheckFailure() const
    {
        if (failure_ == Failure::Damaged)
            Refuse(name_ + QStringLiteral(": damaged part"));
        if (failure_ == Failure::TooLarge)
            RefuseTooLarge(name_ + QStringLiteral(": inflates too far"),
                           QStringLiteral("解压后超过文件大小的%1倍").arg(XlsxMaxInflation));
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (ended_)
            return -1;
        const zip_int64_t got = zip_fread(file_.get(), data, static_cast<zip_uint64_t>(maxSize));
        if (got <= 0 || !inflation_.Take(got)) {
            ended_ = true;
            if (got < 0)
                failure_ = Failure::Damaged;
            else if (got > 0)
                failure_ = Failure::TooLarge;
            return got == 0 ? 0 : -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class Failure { None, Damaged, TooLarge };
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file_;
    QString name_;
    Inflation& inflation_;
    Failure failure_ = Failure::None;
    bool ended_ = false;
};

// The zip package, read from the open file.
class Package {
public:
    explicit Package(const QString& path)
    {
        const int fd = OpenWorkbookFile(path);
        const qint64 size = FileSize(fd);
        inflation_.emplace(size);
        try {
            CheckFileKind(fd, size);
        } catch (...) {
            ::close(fd);
            throw;
        }
        int error = 0;
        zip_ = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!zip_) {
            ::close(fd);
            zip_error_t detail;
            zip_error_init_with_code(&detail, error);
            const QString message = QString::fromUtf8(zip_error_strerror(&detail));
            zip_error_fini(&detail);
            Refuse(Refusal::Damaged, QStringLiteral("not a readable zip package: ") + message);
        }
    }
    ~Package() { zip_discard(zip_); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // A part to read as it inflates, or nothing when the package has no such part.
    std::unique_ptr<PartDevice> Part(const QString& name)
    {
        const zip_int64_t index = zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return nullptr;
        zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!file)
            Refuse(name + QStringLiteral(": cannot open part"));
        return std::make_unique<PartDevice>(file, name, *inflation_);
    }

    std::unique_ptr<PartDevice> RequiredPart(const QString& name)
    {
        std::unique_ptr<PartDevice> part = Part(name);
        if (!part)
            Refuse(name + QStringLiteral(": part missing"));
        return part;
    }

private:
    zip_t* zip_ = nullptr;
    std::optional<Inflation> inflation_;
};

// One XML reader serves every part of a workbook: building one costs more
// than reading a small part.
void Begin(QXmlStreamReader& xml, PartDevice* part)
{
    xml.clear();
    xml.setDevice(part);
}

void CheckXml(const QXmlStreamReader& xml)
{
    static_cast<const PartDevice*>(xml.device())->CheckFailure();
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

QStringList SharedStrings(QXmlStreamReader& xml, PartDevice* part, TextBudget& texts)
{
    QStringList strings;
    qint64 count = 0;
    Begin(xml, part);
    while (NextElement(xml)) {
        if (xml.name() != u"si")
            continue;
        Count(count, XlsxMaxSharedStrings, "shared strings", "个共享字符串");
        strings.append(StringItem(xml));
        texts.Take(strings.last().size());
    }
    return strings;
}

struct Relationship {
    QString type;
    QString target;
    bool external = false;
};

QHash<QString, Relationship> Relationships(QXmlStreamReader& xml, PartDevice* part)
{
    QHash<QString, Relationship> relationships;
    Begin(xml, part);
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

WorkbookListing ListWorkbook(QXmlStreamReader& xml, PartDevice* part)
{
    WorkbookListing listing;
    Begin(xml, part);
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

StyleDecimals CellStyles(QXmlStreamReader& xml, PartDevice* part)
{
    QHash<int, int> formats = {{1, 0}, {2, 2}};  // the built-in "0" and "0.00"
    StyleDecimals styles;
    Begin(xml, part);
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
    SheetReader(QXmlStreamReader& xml, PartDevice* part, const QStringList& shared, const StyleDecimals& styles, qint64& cells,
                TextBudget& texts, qint64& rowsRead, const WorkbookReadProgress& progress)
        : xml_(xml), shared_(shared), styles_(styles), cells_(cells), texts_(texts), rowsRead_(rowsRead),
          progress_(progress)
    {
        Begin(xml_, part);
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
    static constexpr qint64 ProgressRows = 4096;

    // Row and cell positions may be left out; they then follow the previous one.
    void StartRow()
    {
        const QString r = xml_.attributes().value(QLatin1String("r")).toString();
        bool ok = true;
        row_ = r.isEmpty() ? row_ + 1 : r.toInt(&ok);
        if (!ok || row_ < 1 || row_ > SpreadsheetMaxRows)
            Refuse(QStringLiteral("bad row number ") + r.left(40));
        column_ = 0;
        if (++rowsRead_ % ProgressRows == 0 && progress_ && !progress_(rowsRead_))
            Refuse(Refusal::Cancelled, QStringLiteral("cancelled"));
    }

    void ReadCell()
    {
        if (row_ == 0)
            Refuse(QStringLiteral("cell outside a row"));
        Count(cells_, XlsxMaxCells, "cells", "个单元格");
        const QXmlStreamAttributes a = xml_.attributes();
        const QStringView type = a.value(QLatin1String("t"));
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
        const QString text = CellText(type.toString(), value, inlineText, shared_,
                                      style >= 0 && style < static_cast<qsizetype>(styles_.size()) ? styles_[style] : -1);
        Keep(at, text);
    }

    // Cells come in order, so each new one goes at the end of the map.
    void Keep(SpreadsheetCellRef at, const QString& text)
    {
        if (text.size() > SpreadsheetMaxTextLength)
            Refuse(QStringLiteral("cell text too long"));
        if (text.isEmpty())
            return void(sheet_.cells.erase({at.row, at.column}));
        if (at.row > XlsxMaxRows)
            RefuseTooLarge(QStringLiteral("more than %1 rows").arg(XlsxMaxRows),
                           QStringLiteral("多于%1行").arg(XlsxMaxRows));
        texts_.Take(text.size());
        const std::pair<int, int> key{at.row, at.column};
        auto& cells = sheet_.cells;
        if (cells.empty() || std::prev(cells.end())->first < key)
            cells.emplace_hint(cells.end(), key, text);
        else
            cells[key] = text;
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

    QXmlStreamReader& xml_;
    const QStringList& shared_;
    const StyleDecimals& styles_;
    qint64& cells_;
    TextBudget& texts_;
    qint64& rowsRead_;
    const WorkbookReadProgress& progress_;
    SpreadsheetSheet sheet_;
    int row_ = 0;
    int column_ = 0;
};

SpreadsheetWorkbook ReadWorkbook(Package& package, const WorkbookReadProgress& progress)
{
    const std::unique_ptr<PartDevice> workbookPart = package.Part(QStringLiteral("xl/workbook.xml"));
    if (!workbookPart)
        Refuse(Refusal::NotAWorkbook, QStringLiteral("no xl/workbook.xml"));
    QXmlStreamReader xml;
    const WorkbookListing listing = ListWorkbook(xml, workbookPart.get());
    const QHash<QString, Relationship> relationships =
        Relationships(xml, package.RequiredPart(QStringLiteral("xl/_rels/workbook.xml.rels")).get());
    TextBudget texts;
    QStringList shared;
    StyleDecimals styles;
    for (const Relationship& relationship : relationships) {
        if (relationship.type.endsWith(u"/sharedStrings"))
            shared = SharedStrings(xml, package.RequiredPart(PartName(relationship)).get(), texts);
        else if (relationship.type.endsWith(u"/styles"))
            styles = CellStyles(xml, package.RequiredPart(PartName(relationship)).get());
    }
    qint64 cells = 0;
    qint64 rowsRead = 0;

    SpreadsheetWorkbook workbook;
    for (const SheetListing& listed : listing.sheets) {
        const auto relationship = relationships.constFind(listed.relationshipId);
        if (relationship == relationships.constEnd())
            Refuse(QStringLiteral("sheet without a part: ") + listed.name);
        // Chart sheets hold no cells; they stay in the list so the active tab still counts right.
        if (relationship->type.endsWith(u"/worksheet"))
            workbook.sheets.push_back(SheetReader(xml, package.RequiredPart(PartName(*relationship)).get(), shared, styles,
                                                  cells, texts, rowsRead, progress)
                                          .Read(listed.name));
        else
            workbook.sheets.push_back({listed.name, {}});
    }
    if (workbook.sheets.empty())
        Refuse(QStringLiteral("the workbook has no sheet"));
    const int count = static_cast<int>(workbook.sheets.size());
    workbook.activeSheet = listing.activeTab >= 0 && listing.activeTab < count ? listing.activeTab : 0;
    return workbook;
}

}  // namespace

std::optional<SpreadsheetWorkbook> ReadXlsx(const QString& path, QString* why, const WorkbookReadProgress& progress)
{
    try {
        Package package(path);
        return ReadWorkbook(package, progress);
    } catch (const XlsxRefusal& refusal) {
        if (why)
            *why = refusal.why;
        return std::nullopt;
    }
}
