#include "drivers/standins/xlsx/XlsxReader.h"

#include "platform/Numbers.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <expat.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(XlsxLog, "lanhe.xlsx", QtWarningMsg)

// What the user is told; the technical detail goes to the log only.
enum class Refusal {
    Damaged,
    TooLarge,
    NotAWorkbook,
    Unreadable,
    OldFormat,
    ProtectedOldFormat,
    Encrypted,
    OpenDocument,
    Cancelled
};

struct XlsxRefusal {
    QString why;
};

[[noreturn]] void Refuse(Refusal kind, const QString& detail, const QString& shown = {})
{
    static const char* const Leads[] = {"文件已损坏",
                                        "太大",
                                        "不是工作簿",
                                        "文件打不开",
                                        "旧格式（.xls）工作簿 — 请另存为 .xlsx",
                                        "旧格式（.xls）工作簿，有密码保护 — 请去掉密码后另存为 .xlsx",
                                        "有密码保护",
                                        "OpenDocument（.ods）表格 — 请另存为 .xlsx",
                                        ""};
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

// Counts what the parts hold: a small part can name millions of sheets, empty strings or cells.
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

// "_xHHHH_" stands for the UTF-16 unit HHHH, the format's way of holding
// what XML cannot ("_x005F_" is the underscore itself).
bool IsHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

std::optional<char16_t> EscapeAt(const QString& text, qsizetype at)
{
    if (at + 7 > text.size() || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return std::nullopt;
    char16_t unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        if (!IsHex(text[i]))
            return std::nullopt;
        unit = static_cast<char16_t>(unit * 16 + QStringView(text).mid(i, 1).toUShort(nullptr, 16));
    }
    return unit;
}

QString DecodeEscapes(QString text)
{
    qsizetype at = text.indexOf(u"_x");
    if (at < 0)
        return text;
    QString decoded;
    decoded.reserve(text.size());
    qsizetype from = 0;
    for (; at >= 0; at = text.indexOf(u"_x", at)) {
        const std::optional<char16_t> unit = EscapeAt(text, at);
        if (!unit) {
            ++at;
            continue;
        }
        decoded.append(QStringView(text).mid(from, at - from)).append(QChar(*unit));
        from = at += 7;
    }
    return decoded.append(QStringView(text).mid(from));
}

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

quint32 Le32(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

quint16 Le16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<quint16>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// An OLE compound file holds an old-format workbook (its stream "Workbook"),
// or an encrypted new one (Excel's and LibreOffice's alike, the stream
// "EncryptedPackage"). Directory entries start on 128-byte boundaries with
// the name in UTF-16 and its length in bytes at offset 64, the first sector
// at 116 and the size at 120. The entry found, or an empty array.
QByteArray OleEntry(int fd, qint64 size, std::u16string_view streamName)
{
    const std::u16string name(streamName);
    const qsizetype nameBytes = static_cast<qsizetype>((name.size() + 1) * 2);
    constexpr qint64 Chunk = 1 << 20;
    for (qint64 at = 0; at < size; at += Chunk) {
        const QByteArray bytes = BytesAt(fd, at, Chunk);
        for (qsizetype entry = 0; entry + 128 <= bytes.size(); entry += 128)
            if (std::memcmp(bytes.constData() + entry, name.c_str(), nameBytes) == 0 &&
                Le16(bytes, entry + 64) == nameBytes)
                return bytes.mid(entry, 128);
    }
    return {};
}

// A password-protected old-format workbook says so in a FILEPASS record
// (id 0x002F), which follows the BOF record at the start of its Workbook
// stream; a workbook that small lies in sectors of its own, so the first
// sector holds both.
bool IsProtectedOldWorkbook(int fd, qint64 size)
{
    const QByteArray header = BytesAt(fd, 0, 512);
    QByteArray entry = OleEntry(fd, size, u"Workbook");
    if (entry.isEmpty())
        entry = OleEntry(fd, size, u"Book");
    if (header.size() < 512 || entry.isEmpty())
        return false;
    const int sectorShift = Le16(header, 30);
    const quint32 start = Le32(entry, 116);
    if (sectorShift < 7 || sectorShift > 16 || Le32(entry, 120) < Le32(header, 56) || start >= 0xFFFFFFFA)
        return false;
    const QByteArray stream = BytesAt(fd, (static_cast<qint64>(start) + 1) << sectorShift, 1LL << sectorShift);
    for (qsizetype at = 0; at + 4 <= stream.size(); at += 4 + Le16(stream, at + 2)) {
        const quint16 id = Le16(stream, at);
        if (id == 0x002F)
            return true;
        if (at == 0 && (id & 0xFF) != 0x09)  // not a BOF: not a workbook stream we know
            return false;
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
        if (!OleEntry(fd, size, u"EncryptedPackage").isEmpty())
            Refuse(Refusal::Encrypted, QStringLiteral("encrypted package"));
        if (IsProtectedOldWorkbook(fd, size))
            Refuse(Refusal::ProtectedOldFormat, QStringLiteral("OLE compound file with FILEPASS"));
        Refuse(Refusal::OldFormat, QStringLiteral("OLE compound file"));
    }
    if (!first.startsWith("PK\x03\x04") && !first.startsWith("PK\x05\x06"))
        Refuse(Refusal::NotAWorkbook, QStringLiteral("not a zip package"));
}

// The inflated bytes of all parts, bounded by the file's size.
class Inflation {
public:
    explicit Inflation(qint64 fileSize)
        : limit_(std::max(XlsxInflatedFloorBytes,
                          std::min(fileSize, XlsxMaxInflatedBytes / XlsxMaxInflation) * XlsxMaxInflation))
    {
    }
    void Take(qint64 bytes, const QString& part)
    {
        used_ += bytes;
        if (used_ > limit_)
            RefuseTooLarge(part + QStringLiteral(": inflates too far"),
                           QStringLiteral("解压后超过文件大小的%1倍").arg(XlsxMaxInflation));
    }

private:
    qint64 used_ = 0;
    qint64 limit_;
};

// How far the reading of the cells has come: the bytes inflated of the
// parts that hold them, against the sizes the package states for those
// parts (not trusted beyond this). Told in thousandths as they move.
class ReadProgress {
public:
    explicit ReadProgress(const WorkbookReadProgress& callback) : callback_(callback) {}
    void Expect(qint64 bytes) { total_ += std::max<qint64>(bytes, 1); }
    void Add(qint64 bytes)
    {
        done_ += bytes;
        const int thousandths = static_cast<int>(std::min<qint64>(999, total_ > 0 ? done_ * 1000 / total_ : 0));
        if (thousandths > told_ && callback_) {
            told_ = thousandths;
            if (!callback_(thousandths))
                Refuse(Refusal::Cancelled, QStringLiteral("cancelled"));
        }
    }

private:
    const WorkbookReadProgress& callback_;
    qint64 total_ = 0;
    qint64 done_ = 0;
    int told_ = 0;
};

// A part as it inflates; the entry's stated size is not trusted.
class PartReader {
public:
    PartReader(zip_file_t* file, QString name, Inflation& inflation, ReadProgress* progress)
        : file_(file, zip_fclose), name_(std::move(name)), inflation_(inflation), progress_(progress)
    {
    }
    const QString& Name() const { return name_; }

    // The next bytes, 0 at the end.
    qint64 Read(char* data, qint64 maxSize)
    {
        const zip_int64_t got = zip_fread(file_.get(), data, static_cast<zip_uint64_t>(maxSize));
        if (got < 0)
            Refuse(name_ + QStringLiteral(": damaged part"));
        inflation_.Take(got, name_);
        if (progress_)
            progress_->Add(got);
        return got;
    }

private:
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file_;
    QString name_;
    Inflation& inflation_;
    ReadProgress* progress_;
};

// The zip package, read from the open file.
class Package {
public:
    explicit Package(const QString& path)
    {
        const int fd = OpenWorkbookFile(path);
        const qint64 size = FileSize(fd);
        try {
            CheckFileKind(fd, size);
        } catch (...) {
            ::close(fd);
            throw;
        }
        // Only a size within the file limit bounds the inflation.
        inflation_.emplace(size);
        int error = 0;
        zip_ = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!zip_) {
            ::close(fd);
            zip_error_t detail;
            zip_error_init_with_code(&detail, error);
            const QString message = QString::fromUtf8(zip_error_strerror(&detail));
            zip_error_fini(&detail);
            if (error == ZIP_ER_MEMORY)
                throw std::bad_alloc();
            Refuse(Refusal::Damaged, QStringLiteral("not a readable zip package: ") + message);
        }
    }
    ~Package() { zip_discard(zip_); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // A part to read as it inflates, or nothing when the package has no such part.
    std::unique_ptr<PartReader> Part(const QString& name, ReadProgress* progress = nullptr)
    {
        const zip_int64_t index = Locate(name);
        if (index < 0)
            return nullptr;
        if (IsEncrypted(index))
            Refuse(Refusal::Encrypted, name + QStringLiteral(": encrypted entry"));
        zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!file)
            Refuse(name + QStringLiteral(": cannot open part"));
        return std::make_unique<PartReader>(file, name, *inflation_, progress);
    }

    std::unique_ptr<PartReader> RequiredPart(const QString& name, ReadProgress* progress = nullptr)
    {
        std::unique_ptr<PartReader> part = Part(name, progress);
        if (!part)
            Refuse(name + QStringLiteral(": part missing"));
        return part;
    }

    // The size the package states for a part, 0 when it has none.
    qint64 StatedSize(const QString& name)
    {
        zip_stat_t stat;
        const zip_int64_t index = Locate(name);
        if (index < 0 || zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            return 0;
        return static_cast<qint64>(std::min<zip_uint64_t>(stat.size, XlsxMaxInflatedBytes));
    }

    // An OpenDocument file names its kind in its first part, "mimetype".
    bool IsOpenDocumentTable()
    {
        const std::unique_ptr<PartReader> part = Part(QStringLiteral("mimetype"));
        char kind[64] = {};
        const std::string_view table = "application/vnd.oasis.opendocument.spreadsheet";
        return part && part->Read(kind, static_cast<qint64>(table.size())) == static_cast<qint64>(table.size()) &&
               std::string_view(kind, table.size()) == table;
    }

private:
    // Entries sealed with a password, the classic zip cipher or AES alike.
    bool IsEncrypted(zip_int64_t index)
    {
        zip_stat_t stat;
        return zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
               (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    }

    zip_int64_t Locate(const QString& name) { return zip_name_locate(zip_, name.toUtf8().constData(), ZIP_FL_NOCASE); }

    zip_t* zip_ = nullptr;
    std::optional<Inflation> inflation_;
};

// The attributes and names of an element as the XML parser gives them, in
// UTF-8; names are compared by their local part, after any prefix.
std::string_view LocalName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// Namespace declarations ("xmlns:r") are no attributes of the element.
const char* Attribute(const char** attributes, std::string_view name)
{
    for (; *attributes; attributes += 2)
        if (LocalName(attributes[0]) == name && std::strncmp(attributes[0], "xmlns", 5) != 0)
            return attributes[1];
    return nullptr;
}

QString AttributeText(const char** attributes, std::string_view name)
{
    const char* value = Attribute(attributes, name);
    return value ? QString::fromUtf8(value) : QString();
}

std::string_view Trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole number, or nothing.
std::optional<qint64> WholeNumber(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int WholeAttribute(const char** attributes, std::string_view name, int otherwise)
{
    const char* value = Attribute(attributes, name);
    const std::optional<qint64> number = value ? WholeNumber(value) : std::nullopt;
    return number && *number >= INT_MIN && *number <= INT_MAX ? static_cast<int>(*number) : otherwise;
}

// What a part's elements mean to the reader. A text longer than any cell
// holds is refused as it grows, so a hostile part never builds one.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void Start(std::string_view name, const char** attributes) = 0;
    virtual void End(std::string_view) {}

    // Only while collecting is the character data kept.
    void Text(const char* data, int size)
    {
        if (!collecting_)
            return;
        if (text_.size() + static_cast<std::size_t>(size) > MaxTextBytes)
            Refuse(QStringLiteral("text longer than a cell holds"));
        text_.append(data, static_cast<std::size_t>(size));
    }

protected:
    // UTF-8 takes at most three bytes for each UTF-16 unit.
    static constexpr std::size_t MaxTextBytes = 3 * SpreadsheetMaxTextLength;

    void Collect(bool on) { collecting_ = on; }
    std::string& CollectedText() { return text_; }
    const std::string& CollectedText() const { return text_; }

private:
    std::string text_;
    bool collecting_ = false;
};

// Runs the XML parser over a part as it inflates. A handler's refusal stops
// the parser and is thrown once it has returned; document type declarations
// are refused, so no entity beyond XML's own can be declared.
class XmlPart {
public:
    static void Parse(PartReader& part, XmlHandler& handler)
    {
        XmlPart run(handler);
        constexpr int Chunk = 256 * 1024;
        for (;;) {
            void* buffer = XML_GetBuffer(run.parser_.get(), Chunk);
            if (!buffer)
                throw std::bad_alloc();
            const qint64 got = part.Read(static_cast<char*>(buffer), Chunk);
            const XML_Status status = XML_ParseBuffer(run.parser_.get(), static_cast<int>(got), got == 0);
            if (run.failure_)
                std::rethrow_exception(run.failure_);
            if (status != XML_STATUS_OK)
                run.RefuseMalformed(part.Name());
            if (got == 0)
                return;
        }
    }

private:
    explicit XmlPart(XmlHandler& handler) : parser_(XML_ParserCreate(nullptr), XML_ParserFree), handler_(handler)
    {
        if (!parser_)
            throw std::bad_alloc();
        XML_SetUserData(parser_.get(), this);
        XML_SetElementHandler(
            parser_.get(),
            [](void* self, const char* name, const char** attributes) {
                Guard(self, [&](XmlPart& run) { run.handler_.Start(LocalName(name), attributes); });
            },
            [](void* self, const char* name) {
                Guard(self, [&](XmlPart& run) { run.handler_.End(LocalName(name)); });
            });
        XML_SetCharacterDataHandler(parser_.get(), [](void* self, const char* data, int size) {
            Guard(self, [&](XmlPart& run) { run.handler_.Text(data, size); });
        });
        XML_SetStartDoctypeDeclHandler(parser_.get(), [](void* self, const char*, const char*, const char*, int) {
            Guard(self, [](XmlPart&) { Refuse(QStringLiteral("document type declarations are not accepted")); });
        });
    }

    template <typename Work>
    static void Guard(void* self, Work&& work)
    {
        XmlPart& run = *static_cast<XmlPart*>(self);
        if (run.failure_)
            return;
        try {
            work(run);
        } catch (...) {
            run.failure_ = std::current_exception();
            XML_StopParser(run.parser_.get(), XML_FALSE);
        }
    }

    [[noreturn]] void RefuseMalformed(const QString& name) const
    {
        const XML_Error error = XML_GetErrorCode(parser_.get());
        if (error == XML_ERROR_NO_MEMORY)
            throw std::bad_alloc();
        Refuse(QStringLiteral("%1: malformed XML at line %2: %3")
                   .arg(name)
                   .arg(XML_GetCurrentLineNumber(parser_.get()))
                   .arg(QString::fromUtf8(XML_ErrorString(error))));
    }

    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser_;
    XmlHandler& handler_;
    std::exception_ptr failure_;
};

// The text of a shared or inline string: its <t>, or the <t> of each rich
// text run; phonetic runs are not part of the text.
class StringItemText {
public:
    bool Start(std::string_view name)
    {
        if (name == "rPh")
            ++phonetic_;
        return name == "t" && phonetic_ == 0;
    }
    void End(std::string_view name)
    {
        if (name == "rPh" && phonetic_ > 0)
            --phonetic_;
    }

private:
    int phonetic_ = 0;
};

class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(TextBudget& texts) : texts_(texts) {}

    void Start(std::string_view name, const char**) override
    {
        if (name == "si") {
            Count(count_, XlsxMaxSharedStrings, "shared strings", "个共享字符串");
            CollectedText().clear();
            inItem_ = true;
        } else if (inItem_ && item_.Start(name)) {
            Collect(true);
        }
    }
    void End(std::string_view name) override
    {
        Collect(false);
        item_.End(name);
        if (name != "si")
            return;
        inItem_ = false;
        strings.append(DecodeEscapes(QString::fromUtf8(CollectedText())));
        texts_.Take(strings.last().size());
    }

    QStringList strings;

private:
    TextBudget& texts_;
    StringItemText item_;
    qint64 count_ = 0;
    bool inItem_ = false;
};

struct Relationship {
    QString type;
    QString target;
    bool external = false;
};

class RelationshipsHandler : public XmlHandler {
public:
    void Start(std::string_view name, const char** a) override
    {
        if (name != "Relationship")
            return;
        Count(count_, XlsxMaxRelationships, "relationships", "个关系");
        const char* mode = Attribute(a, "TargetMode");
        relationships.insert(AttributeText(a, "Id"), {AttributeText(a, "Type"), AttributeText(a, "Target"),
                                                      mode && std::string_view(mode) == "External"});
    }

    QHash<QString, Relationship> relationships;

private:
    qint64 count_ = 0;
};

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

class WorkbookHandler : public XmlHandler {
public:
    void Start(std::string_view name, const char** a) override
    {
        if (name == "sheet") {
            Count(count_, XlsxMaxSheets, "sheets", "个工作表");
            // The relationship id is the one attribute whose local name is "id".
            sheets.push_back({AttributeText(a, "name"), AttributeText(a, "id")});
        } else if (name == "workbookView" && Attribute(a, "activeTab")) {
            activeTab = WholeAttribute(a, "activeTab", 0);
        } else if (name == "calcPr") {
            const std::string_view full = Attribute(a, "fullCalcOnLoad") ? Attribute(a, "fullCalcOnLoad") : "";
            staleResults = full == "1" || full == "true";
        }
    }

    std::vector<SheetListing> sheets;
    int activeTab = 0;
    // Written by a program that computes no formulas: the results it
    // stored are placeholders (XlsxWriter stores 0) until a spreadsheet
    // program computes them on opening.
    bool staleResults = false;

private:
    qint64 count_ = 0;
};

// The decimals of a cell style whose number format shows fixed decimals
// ("0", "0.000"), or -1 for any other format; by style index.
using StyleDecimals = std::vector<int>;

int FormatDecimals(const QString& code)
{
    static const QRegularExpression fixed(QStringLiteral("^0(\\.(0+))?$"));
    const QRegularExpressionMatch match = fixed.match(code);
    return match.hasMatch() ? static_cast<int>(match.capturedLength(2)) : -1;
}

class StylesHandler : public XmlHandler {
public:
    void Start(std::string_view name, const char** a) override
    {
        if (name == "numFmt")
            formats_.insert(WholeAttribute(a, "numFmtId", -1), FormatDecimals(AttributeText(a, "formatCode")));
        else if (name == "cellXfs")
            inCellFormats_ = true;
        else if (inCellFormats_ && name == "xf" && static_cast<qint64>(styles.size()) < XlsxMaxCells)
            styles.push_back(formats_.value(WholeAttribute(a, "numFmtId", -1), -1));
    }
    void End(std::string_view name) override
    {
        if (name == "cellXfs")
            inCellFormats_ = false;
    }

    StyleDecimals styles;

private:
    QHash<int, int> formats_ = {{1, 0}, {2, 2}};  // the built-in "0" and "0.00"
    bool inCellFormats_ = false;
};

// The significant digits a spreadsheet program shows of a number.
constexpr int ShownDigits = 15;

// The stored number as a spreadsheet program shows it in its general form:
// at most 15 significant digits, so 0.30000000000000004 reads 0.3. A
// fixed-decimals format only adds the zeros it shows when the number has
// no more decimals than it ("0.000" shows 1000 as 1000.000, as our own
// export wrote it); a number it would round is read as it is stored.
QString NumberText(std::string_view value, int decimals)
{
    std::string_view digits = Trimmed(value);
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(number))
        Refuse(QStringLiteral("bad number ") + QString::fromUtf8(value.substr(0, 40)));
    char shown[32];
    const std::to_chars_result rounded =
        std::to_chars(shown, shown + sizeof shown, number, std::chars_format::scientific, ShownDigits - 1);
    std::from_chars(shown, rounded.ptr, number);
    number += 0.0;  // a stored -0 shows as 0
    return decimals >= 0 && RoundHalfUp(number, decimals) == number ? FixedText(number, decimals)
                                                                     : GeneralText(number);
}

// How deep a worksheet's elements nest (its extensions go deepest); a
// deeper part is no worksheet, and its nesting costs the parser time.
constexpr int MaxSheetDepth = 32;

// The cells of a worksheet. Only cells that hold a text are counted and
// kept: a style alone (a border drawn over empty cells) holds nothing.
// Cells are collected as they come and sorted once at the end when they
// came out of order, the last of a repeated cell winning.
class SheetHandler : public XmlHandler {
public:
    SheetHandler(const QStringList& shared, const StyleDecimals& styles, bool staleResults, qint64& cells,
                 TextBudget& texts)
        : shared_(shared), styles_(styles), staleResults_(staleResults), cells_(cells), texts_(texts)
    {
    }

    void Start(std::string_view name, const char** a) override
    {
        if (++depth_ > MaxSheetDepth)
            Refuse(QStringLiteral("elements nested deeper than a worksheet's"));
        if (name == "row")
            StartRow(a);
        else if (name == "c")
            StartCell(a);
        else if (inCell_ && name == "f")
            formula_ = true;
        else if (inCell_ && name == "v")
            StartValue();
        else if (inCell_ && name == "is")
            inlineString_ = true;
        else if (inlineString_ && item_.Start(name))
            Collect(true);
    }

    void End(std::string_view name) override
    {
        --depth_;
        Collect(false);
        item_.End(name);
        if (name == "c" && inCell_)
            EndCell();
    }

    // The sheet once the whole part has been read.
    SpreadsheetSheet TakeSheet()
    {
        SpreadsheetSheet sheet;
        if (!inOrder_)
            SortKeepingTheLast(collected_);
        sheet.cells = std::move(collected_);
        std::sort(formulasWithoutResult_.begin(), formulasWithoutResult_.end(),
                  [](const SpreadsheetCellRef& a, const SpreadsheetCellRef& b) {
                      return std::pair(a.row, a.column) < std::pair(b.row, b.column);
                  });
        sheet.formulasWithoutResult = std::move(formulasWithoutResult_);
        return sheet;
    }

private:
    enum class Type { Number, Shared, Inline, Text };

    // Row and cell positions may be left out; they then follow the previous one.
    void StartRow(const char** a)
    {
        const char* r = Attribute(a, "r");
        const std::optional<qint64> number = r ? WholeNumber(r) : std::optional<qint64>(row_ + 1);
        if (!number || *number < 1 || *number > SpreadsheetMaxRows)
            Refuse(QStringLiteral("bad row number ") + QString::fromUtf8(r).left(40));
        row_ = static_cast<int>(*number);
        column_ = 0;
    }

    void StartCell(const char** a)
    {
        if (row_ == 0)
            Refuse(QStringLiteral("cell outside a row"));
        const std::string_view type = Attribute(a, "t") ? Attribute(a, "t") : "";
        type_ = type == "s" ? Type::Shared : type == "inlineStr" ? Type::Inline
                : type.empty() || type == "n" ? Type::Number : Type::Text;
        const int style = WholeAttribute(a, "s", 0);
        decimals_ = style >= 0 && style < static_cast<int>(styles_.size()) ? styles_[style] : -1;
        at_ = Position(Attribute(a, "r"));
        column_ = at_.column;
        CollectedText().clear();
        inCell_ = true;
        inlineString_ = false;
        formula_ = false;
        value_ = false;
    }

    void StartValue()
    {
        value_ = true;
        Collect(true);
    }

    SpreadsheetCellRef Position(const char* address) const
    {
        if (!address) {
            if (column_ >= SpreadsheetMaxColumns)
                Refuse(QStringLiteral("too many cells in row %1").arg(row_));
            return {row_, column_ + 1};
        }
        const std::optional<SpreadsheetCellRef> at = ParseCellAddress(std::string_view(address));
        if (!at)
            Refuse(QStringLiteral("bad cell reference ") + QString::fromUtf8(address).left(40));
        return *at;
    }

    // A formula's stored result is its value; it has none when the program
    // that wrote it left it out, or only stored a stand-in for it. A text
    // result may be empty.
    bool FormulaWithoutResult() const
    {
        if (!formula_)
            return false;
        if (staleResults_)
            return true;
        return type_ == Type::Text ? !value_ : Trimmed(CollectedText()).empty();
    }

    // The value is optional: a typed cell without one is empty.
    QString CellText() const
    {
        const std::string& value = CollectedText();
        switch (type_) {
        case Type::Shared: {
            if (Trimmed(value).empty())
                return QString();
            const std::optional<qint64> index = WholeNumber(value);
            if (!index || *index < 0 || *index >= shared_.size())
                Refuse(QStringLiteral("bad shared string index ") + QString::fromUtf8(value).left(40));
            return shared_[*index];
        }
        case Type::Number:
            return Trimmed(value).empty() ? QString() : NumberText(value, decimals_);
        case Type::Inline:
            return inlineString_ ? DecodeEscapes(QString::fromUtf8(value)) : QString();
        case Type::Text:
            break;
        }
        return DecodeEscapes(QString::fromUtf8(value));  // formula strings, booleans, errors, dates: as written
    }

    void EndCell()
    {
        inCell_ = false;
        if (FormulaWithoutResult()) {
            Count(uncomputed_, XlsxMaxCells, "formulas", "个公式");
            formulasWithoutResult_.push_back(at_);
            Keep(QString());
            return;
        }
        const QString text = CellText();
        if (text.size() > SpreadsheetMaxTextLength)
            Refuse(QStringLiteral("cell text too long"));
        if (!text.isEmpty()) {
            Count(cells_, XlsxMaxCells, "cells", "个单元格");
            texts_.Take(text.size());
        }
        Keep(text);
    }

    // A cell after the last one kept is added when it holds a text; any
    // other is kept as it comes, an empty one too (it clears an earlier
    // one at the same place), and sorted out at the end.
    void Keep(const QString& text)
    {
        const std::pair<int, int> key{at_.row, at_.column};
        if (inOrder_ && (collected_.empty() || collected_.back().first < key)) {
            if (!text.isEmpty())
                collected_.emplace_back(key, text);
            return;
        }
        inOrder_ = false;
        if (text.isEmpty())
            Count(clears_, XlsxMaxCells, "cells", "个单元格");
        collected_.emplace_back(key, text);
    }

    static void SortKeepingTheLast(SpreadsheetCells& cells)
    {
        std::stable_sort(cells.begin(), cells.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto kept = cells.begin();
        for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
            const auto next = std::next(cell);
            if ((next != cells.end() && next->first == cell->first) || cell->second.isEmpty())
                continue;
            if (kept != cell)
                *kept = std::move(*cell);
            ++kept;
        }
        cells.erase(kept, cells.end());
    }

    const QStringList& shared_;
    const StyleDecimals& styles_;
    const bool staleResults_;
    qint64& cells_;
    TextBudget& texts_;
    StringItemText item_;
    SpreadsheetCells collected_;
    std::vector<SpreadsheetCellRef> formulasWithoutResult_;
    qint64 clears_ = 0;
    qint64 uncomputed_ = 0;
    bool inOrder_ = true;
    int depth_ = 0;
    int row_ = 0;
    int column_ = 0;
    SpreadsheetCellRef at_;
    Type type_ = Type::Number;
    int decimals_ = -1;
    bool inCell_ = false;
    bool inlineString_ = false;
    bool formula_ = false;
    bool value_ = false;
};

template <typename Handler>
Handler ParsedPart(std::unique_ptr<PartReader> part, Handler handler)
{
    XmlPart::Parse(*part, handler);
    return handler;
}

bool IsType(const Relationship& relationship, QStringView type)
{
    return relationship.type.endsWith(type);
}

SpreadsheetWorkbook ReadWorkbook(Package& package, const WorkbookReadProgress& callback)
{
    std::unique_ptr<PartReader> workbookPart = package.Part(QStringLiteral("xl/workbook.xml"));
    if (!workbookPart && package.IsOpenDocumentTable())
        Refuse(Refusal::OpenDocument, QStringLiteral("OpenDocument spreadsheet"));
    if (!workbookPart)
        Refuse(Refusal::NotAWorkbook, QStringLiteral("no xl/workbook.xml"));
    const WorkbookHandler listing = ParsedPart(std::move(workbookPart), WorkbookHandler());
    const QHash<QString, Relationship> relationships =
        ParsedPart(package.RequiredPart(QStringLiteral("xl/_rels/workbook.xml.rels")), RelationshipsHandler())
            .relationships;

    // The shared strings and the sheets are what takes the time.
    ReadProgress progress(callback);
    std::vector<const Relationship*> sheetParts;
    for (const SheetListing& listed : listing.sheets) {
        const auto relationship = relationships.constFind(listed.relationshipId);
        if (relationship == relationships.constEnd())
            Refuse(QStringLiteral("sheet without a part: ") + listed.name);
        sheetParts.push_back(&*relationship);
        if (IsType(*relationship, u"/worksheet"))
            progress.Expect(package.StatedSize(PartName(*relationship)));
    }
    TextBudget texts;
    QStringList shared;
    StyleDecimals styles;
    for (const Relationship& relationship : relationships) {
        if (IsType(relationship, u"/sharedStrings")) {
            progress.Expect(package.StatedSize(PartName(relationship)));
            shared = ParsedPart(package.RequiredPart(PartName(relationship), &progress), SharedStringsHandler(texts))
                         .strings;
        } else if (IsType(relationship, u"/styles")) {
            styles = ParsedPart(package.RequiredPart(PartName(relationship)), StylesHandler()).styles;
        }
    }

    qint64 cells = 0;
    SpreadsheetWorkbook workbook;
    for (std::size_t i = 0; i < listing.sheets.size(); ++i) {
        const Relationship& relationship = *sheetParts[i];
        // Chart sheets hold no cells; they stay in the list so the active tab still counts right.
        SpreadsheetSheet sheet;
        if (IsType(relationship, u"/worksheet"))
            sheet = ParsedPart(package.RequiredPart(PartName(relationship), &progress),
                               SheetHandler(shared, styles, listing.staleResults, cells, texts))
                        .TakeSheet();
        sheet.name = listing.sheets[i].name;
        workbook.sheets.push_back(std::move(sheet));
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
    } catch (const std::bad_alloc&) {
        // Whatever the file asked for is given back as the stack unwinds.
        qCInfo(XlsxLog) << "workbook refused: out of memory";
        if (why)
            *why = QStringLiteral("太大（内存不够）");
    }
    return std::nullopt;
}
