/*
 * Tests that SaveGridFile and LoadGridFile carry a Sheet through a JSON file and back, and that
 * the loader refuses anything outside the format. Helpers build documents by splicing cells and
 * extra keys into one small valid template, write raw bytes to disk, and check that a refused load
 * leaves a prepared sheet exactly as it was. Loaded texts are checked whole and through TextStart,
 * which reads only a prefix. Cases cover round trips of texts, styles and merges, the JSON grammar
 * accepted and refused, special and oversized files on load and save, files beside the target,
 * sheets built from random bytes, and a load run in a child process under a small address-space
 * limit.
 */
#include "platform/GridFile.h"
#include "platform/Sheet.h"
#include "support/SheetFromBytes.h"
#include "support/Sanitizers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_view_literals;

namespace {
// The length comes from the view, not a terminator, so literals keep embedded NULs and lone
// surrogates.
QString Utf16(std::u16string_view units)
{
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

// Blocks are row, column, row count, column count: the title is merged across 10 columns of row 1,
// and row 40 holds a newline and quotes, so a save must cover rows far down.
void FillSample(Sheet& sheet)
{
    sheet.SetText(1, 1, "坐 标 正 算");
    sheet.Merge({1, 1, 1, 10});
    sheet.SetRowHeight(1, 100);
    sheet.SetText(3, 4, "30°0′0″");
    sheet.SetText(3, 5, "1086.603");
    sheet.SetText(40, 2, "line\nbreak \"quoted\"");
    sheet.SetTextColour({2, 1, 10, 4}, 255);
    sheet.AddBorders({2, 1, 39, 10});
    sheet.SetWordWrap({2, 1, 1, 6}, true);
}

// Nothing is checked: a file that cannot be opened reads as empty, and the comparisons that follow
// catch it.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncate so a shorter case fully replaces a longer one written earlier to the same name.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

QByteArray Bytes(std::string_view text)
{
    // The length is passed explicitly so NUL bytes inside the literal survive.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A small valid file of a 3 x 3 sheet with two styles; cells and anything
// after the cells (more keys) vary.
QByteArray Document(const QByteArray& cells = R"([[1,1,"x",1]])", const QByteArray& more = {})
{
    // 3 rows by 3 columns, row 1 at height 100, one merge of row 2 across 3 columns, and two
    // styles; the accepting test reads style 1 back as text colour 255 with all borders. The extra
    // text goes after the cells, before the closing brace, so it must begin with a comma.
    return R"({"format":"lanhe-grid","version":1,"rows":3,"columns":3,"rowHeights":[[1,100]],)"
           R"("columnWidths":[],"merges":[[2,1,1,3]],)"
           R"("styles":[[0,-1,0,0,0,0,0,0],[255,-1,0,0,0,0,0,15]],"cells":)" +
           cells + more + "}";
}

QByteArray Replaced(QByteArray text, const QByteArray& from, const QByteArray& to)
{
    return text.replace(from, to);
}

QByteArray Nested(int levels)
{
    // The document's own object counts as one level, so Nested(1023) makes 1024 levels, which are
    // accepted, and Nested(1024) makes 1025, which are refused.
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

QByteArray LongText(const QByteArray& unit, int count)
{
    // One cell at (1,1) with style 0; the unit is inserted as raw bytes, so it may be UTF-8.
    return "[[1,1,\"" + unit.repeated(count) + "\",0]]";
}
// A refused file leaves the sheet exactly as it was.
void ExpectLoadRefused(const QString& path, const char* name)
{
    // Any change a partial load made would show in the kept text or in the row count of 4.
    Sheet sheet(4, 4);
    sheet.SetText(2, 2, "keep");
    EXPECT_FALSE(LoadGridFile(sheet, path)) << name;
    EXPECT_EQ(sheet.Text(2, 2), "keep") << name;
    EXPECT_EQ(sheet.RowCount(), 4) << name;
}

void ExpectRefused(const QString& path, const QByteArray& content, const char* name)
{
    WriteAll(path, content);
    ExpectLoadRefused(path, name);
}

void MakeFifo(const QString& path)
{
    // Owner read and write only. Nothing ever opens the write end, so a reader that opened it
    // would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

bool IsFifo(const QString& path)
{
    struct stat st {};
    // stat follows links, so a link to the pipe also counts; the save tests use this to show the
    // pipe node was not replaced.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A screenful of a long text is read without the rest: each start must be
// the text's own, also where it cuts an escape or a surrogate pair.
void ExpectStartsOf(const Sheet& sheet, int row, int col, const QString& text, const char* name)
{
    // Half, one short, exact and one past the end, plus every length from 0 to 12. For a two-unit
    // emoji, n = 1 ends inside the surrogate pair, and a length past the end must return the whole
    // text, as left() does.
    std::vector<qsizetype> lengths = {text.size() / 2, std::max<qsizetype>(text.size() - 1, 0), text.size(),
                                      text.size() + 1};
    for (qsizetype n = 0; n <= std::min<qsizetype>(text.size(), 12); ++n)
        lengths.push_back(n);
    for (const qsizetype n : lengths)
        EXPECT_EQ(sheet.TextStart(row, col, n), text.left(n)) << name << ", the first " << n;
}

// One text shared by every cell, as a workbook import leaves it.
void FillWith(Sheet& sheet, const QString& text)
{
    // Rows and columns count from 1, as every Sheet access here does.
    for (int r = 1; r <= sheet.RowCount(); ++r)
        for (int c = 1; c <= sheet.ColumnCount(); ++c)
            sheet.SetText(r, c, text);
}

}  // namespace

TEST(GridFile, LoadRestoresEverythingTheSaveWrote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.grd");
    Sheet saved(52, 10);
    FillSample(saved);
    ASSERT_TRUE(SaveGridFile(saved, path));

    // A 3 x 3 target, so the 52 x 10 size must come from the file.
    Sheet loaded(3, 3);
    ASSERT_TRUE(LoadGridFile(loaded, path));
    ASSERT_EQ(loaded.RowCount(), saved.RowCount());
    ASSERT_EQ(loaded.ColumnCount(), saved.ColumnCount());
    for (int r = 1; r <= saved.RowCount(); ++r)
        for (int c = 1; c <= saved.ColumnCount(); ++c)
            ASSERT_EQ(loaded.Cell(r, c), saved.Cell(r, c)) << r << "," << c;
    EXPECT_EQ(loaded.Merges(), saved.Merges());
    EXPECT_EQ(loaded.RowHeight(1), 100);
}

TEST(GridFile, TextsComeBackUnitForUnit)
{
    const struct {
        const char* name;
        QString text;
    } texts[] = {
        {"quotes and backslashes", QStringLiteral(R"(say "\" \"x\" \\)")},
        {"control characters", Utf16(u"\u0000\u0001\b\t\u000b\f\u001b\u001f\u007f end"sv)},
        {"line breaks", QStringLiteral("a\nb\r\nc\r")},
        {"Chinese", QStringLiteral("已知点A坐标X 左边桩 30°0′0″")},
        {"emoji", Utf16(u"\U0001F600 \U0001F9ED"sv)},
        {"lone high surrogate", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b")},
        {"lone low surrogate at the end", QStringLiteral("x") + QChar(0xDE00)},
        {"surrogates swapped", QString(QChar(0xDE00)) + QChar(0xD83D)},
        {"a byte order mark first", QString(QChar(0xFEFF)) + QChar(0xFFFF)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.grd");
    Sheet saved(10, 2);
    // Each text goes to column 2 of its own row.
    for (int i = 0; i < std::ssize(texts); ++i)
        saved.SetText(i + 1, 2, texts[i].text);
    ASSERT_TRUE(SaveGridFile(saved, path));
    const QByteArray bytes = ReadAll(path);
    // Bytes 0x00 to 0x1F must be absent, so NUL, tab and line breaks inside texts are written as
    // escapes; bytes above 0x7F are negative as signed char and pass.
    EXPECT_TRUE(std::none_of(bytes.begin(), bytes.end(), [](char b) { return b >= 0 && b < 0x20; }))
        << "control characters go out escaped";

    Sheet loaded(1, 1);
    ASSERT_TRUE(LoadGridFile(loaded, path));
    for (int i = 0; i < std::ssize(texts); ++i) {
        EXPECT_EQ(loaded.Text(i + 1, 2), texts[i].text) << texts[i].name;
        // Lone and swapped surrogates must come back unchanged: the format keeps UTF-16 units, not
        // only valid code points.
        ExpectStartsOf(loaded, i + 1, 2, texts[i].text, texts[i].name);
    }
}

// A loaded sheet reads its texts from the file's bytes until a cell is
// written; copies keep them after the file and the first sheet are gone.
TEST(GridFile, LoadedTextsOutliveTheFileAndGiveWayToWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.grd");
    WriteAll(path, Document(R"([[1,1,"甲",0],[2,1,"乙\n",0],[3,3,"丙",1]])"));
    Sheet copy(1, 1);
    {
        Sheet loaded(1, 1);
        ASSERT_TRUE(LoadGridFile(loaded, path));
        // The copy is taken while the loaded sheet lives and is read after both that sheet and the
        // file are gone.
        copy.Assign(loaded);
    }
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(copy.Text(2, 1), "乙\n");
    EXPECT_EQ(copy.Cell(3, 3).text, "丙");

    int changes = 0;
    QObject::connect(&copy, &Sheet::ContentsChanged, [&] { ++changes; });
    // An equal text emits no ContentsChanged; a different one emits exactly once.
    copy.SetText(1, 1, "甲");
    EXPECT_EQ(changes, 0) << "writing the same text changes nothing";
    copy.SetText(1, 1, "丁");
    EXPECT_EQ(changes, 1);
    // Inserting one row at 1 moves 丁 to row 2, 乙 to row 3 and 丙 from (3,3) to (4,3), which the
    // clear then empties; that gives the expected table with row 1 blank.
    copy.InsertRows(1, 1);
    copy.ClearBlock({4, 3, 1, 1});
    const QString expected[][3] = {{"", "", ""}, {"丁", "", ""}, {"乙\n", "", ""}, {"", "", ""}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(copy.Text(r, c), expected[r - 1][c - 1]) << r << "," << c;

    // Saving cells that were written and cells still untouched since the load must give a file
    // that loads back equal.
    ASSERT_TRUE(SaveGridFile(copy, path));
    Sheet again(1, 1);
    ASSERT_TRUE(LoadGridFile(again, path));
    EXPECT_TRUE(SameSheet(again, copy));
}

TEST(GridFile, RefusesDamagedFilesAndLeavesTheSheetAlone)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.grd");
    Sheet saved(52, 10);
    FillSample(saved);
    ASSERT_TRUE(SaveGridFile(saved, good));
    const QByteArray bytes = ReadAll(good);

    // Each case is written in turn to one name. The last three declare sizes and hold no cells:
    // 11e90 columns, 1,000,000 x 50 = 50,000,000 cells, and 1,000,000 x 256 = 256,000,000 cells.
    const struct {
        const char* name;
        QByteArray content;
    } damaged[] = {
        {"truncated", bytes.left(bytes.size() / 2)},
        {"empty", QByteArray()},
        {"foreign", QByteArray("PK\x03\x04 not a grid")},
        {"wrong format", QByteArray(R"({"format":"other","version":1,"rows":2,"columns":2})")},
        {"future version",
         QByteArray(R"({"format":"lanhe-grid","version":99,"rows":2,"columns":2,"rowHeights":[],)"
                    R"("columnWidths":[],"merges":[],"styles":[],"cells":[]})")},
        {"cell outside",
         QByteArray(R"({"format":"lanhe-grid","version":1,"rows":2,"columns":2,"rowHeights":[],)"
                    R"("columnWidths":[],"merges":[],"styles":[[0,-1,0,0,0,0,0,0]],"cells":[[3,1,"x",0]]})")},
        {"bad style index",
         QByteArray(R"({"format":"lanhe-grid","version":1,"rows":2,"columns":2,"rowHeights":[],)"
                    R"("columnWidths":[],"merges":[],"styles":[],"cells":[[1,1,"x",0]]})")},
        {"merge past the edge",
         QByteArray(R"({"format":"lanhe-grid","version":1,"rows":2,"columns":2,"rowHeights":[],)"
                    R"("columnWidths":[],"merges":[[1,1,1,5]],"styles":[],"cells":[]})")},
        {"size beyond any integer",
         QByteArray(R"({"format":"lanhe-grid","version":1,"rows":6,"columns":11e90,"rowHeights":[],)"
                    R"("columnWidths":[],"merges":[],"styles":[],"cells":[]})")},
        {"more cells than any sheet",
         QByteArray(R"({"format":"lanhe-grid","version":1,"rows":1000000,"columns":50,"rowHeights":[],)"
                    R"("columnWidths":[],"merges":[],"styles":[],"cells":[]})")},
        {"huge sheet",
         QByteArray(R"({"format":"lanhe-grid","version":1,"rows":1000000,"columns":256,"rowHeights":[],)"
                    R"("columnWidths":[],"merges":[],"styles":[],"cells":[]})")},
    };
    for (const auto& d : damaged)
        ExpectRefused(dir.filePath("bad.grd"), d.content, d.name);
    Sheet sheet(4, 4);
    // A path with no file is refused too.
    EXPECT_FALSE(LoadGridFile(sheet, dir.filePath("missing.grd")));
}

// The JSON the file has always been read with, including its lenient corners.
TEST(GridFile, AcceptsEveryJsonFormOfTheFormat)
{
    const QString emoji = Utf16(u"\U0001F600"sv);
    // Every case keeps the template's 3 rows, row height and merge, so the checks after each load
    // also show that the keys around the cells were read. 0e-400 is accepted while 1e-400 is
    // refused below: only a nonzero number that becomes zero counts as underflow.
    const struct {
        const char* name;
        QByteArray content;
        int row, col;
        QString text;
    } accepted[] = {
        {"the plain form", Document(), 1, 1, "x"},
        {"white space of all four kinds",
         Replaced(Replaced(Document(), ",", " ,\t"), ":", "\r\n: ") + " \n", 1, 1, "x"},
        {"a byte order mark", "\xEF\xBB\xBF" + Document(), 1, 1, "x"},
        {"numbers as fractions and exponents", Document(R"([[1.0,2e0,"y",0.1e1],[3.,.3E+1,"z",-0]])"), 3, 3, "z"},
        {"a zero with a huge exponent", Document(R"([[1,1,"x",0e-400]])"), 1, 1, "x"},
        {"every named escape", Document(R"([[1,1,"\"\\\/\b\f\n\r\t\u00e9\u00C9",0]])"), 1, 1,
         Utf16(u"\"\\/\b\f\n\r\t\u00e9\u00c9"sv)},
        {"a backslash before another character stands for it", Document(R"([[1,1,"\q\'\ ",0]])"), 1, 1, "q' "},
        {"a backslash before a byte above ASCII", Document("[[1,1,\"\\\x80\",0]]"), 1, 1, QString(QChar(0x80))},
        {"an escaped quote right before the closing one", Document(R"([[1,1,"\\\"",0]])"), 1, 1, "\\\""},
        {"escaped surrogates taken unit by unit", Document(R"([[1,1,"\ud83d\ude00\ude00",0]])"), 1, 1,
         emoji + QChar(0xDE00)},
        {"raw control bytes and U+FFFF", Document(Bytes("[[1,1,\"\x01\0\t\xEF\xBF\xBF\",0]]"sv)), 1, 1,
         Utf16(u"\u0001\u0000\t\uffff"sv)},
        {"a key written with escapes", Replaced(Document(), R"("rows")", R"("\u0072ows")"), 1, 1, "x"},
        {"the last of twice-given keys wins",
         Document(R"({"not":"cells"})", R"(,"cells":[[2,2,"second",0]])"), 2, 2, "second"},
        {"a later entry for the same cell wins", Document(R"([[1,1,"a",0],[1,1,"b",1]])"), 1, 1, "b"},
        {"unknown keys holding any JSON",
         Document(R"([[1,1,"x",1]])", R"(,"note":[1.,.5,-.5,99999999999999999999,1e-320,true,false,null,{"a":{}},"\u00e9"])"),
         1, 1, "x"},
        {"1024 levels of nesting", Document(R"([[1,1,"x",1]])", ",\"deep\":" + Nested(1023)), 1, 1, "x"},
        {"a text of any length: only the file's size is bounded", Document(LongText(emoji.toUtf8(), 40000)), 1,
         1, emoji.repeated(40000)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("ok.grd");
    for (const auto& a : accepted) {
        WriteAll(path, a.content);
        Sheet sheet(1, 1);
        ASSERT_TRUE(LoadGridFile(sheet, path)) << a.name;
        EXPECT_EQ(sheet.RowCount(), 3) << a.name;
        EXPECT_EQ(sheet.Text(a.row, a.col), a.text) << a.name;
        ExpectStartsOf(sheet, a.row, a.col, a.text, a.name);
        EXPECT_EQ(sheet.RowHeight(1), 100) << a.name;
        ASSERT_EQ(sheet.Merges().size(), 1) << a.name;
        EXPECT_EQ(sheet.Merges().front(), (SheetBlock{2, 1, 1, 3})) << a.name;
    }
    // Styles are chosen by index: (1,2) takes style 1; (3,3) takes style 0 and equals the default
    // CellStyle, as does (1,1), which has no entry.
    WriteAll(path, Document(R"([[1,2,"x",1],[3,3,"y",0]])"));
    Sheet sheet(1, 1);
    ASSERT_TRUE(LoadGridFile(sheet, path));
    EXPECT_EQ(sheet.Style(1, 2).textColour, 255);
    EXPECT_EQ(sheet.Style(1, 2).borders, BorderEdge::All);
    EXPECT_EQ(sheet.Style(3, 3), CellStyle());
    EXPECT_EQ(sheet.Style(1, 1), CellStyle());
}

TEST(GridFile, RefusesEveryMalformedDocument)
{
    // Form feed is refused as white space but accepted as the \f escape, a byte order mark only as
    // the very first bytes, and nesting one level past the 1024 that are accepted.
    const struct {
        const char* name;
        QByteArray content;
    } refused[] = {
        // document structure
        {"garbage after the document", Document() + "x"},
        {"a NUL after the document", Document() + QByteArray(1, '\0')},
        {"an array around the document", "[" + Document() + "]"},
        {"a byte order mark after white space", " \xEF\xBB\xBF" + Document()},
        {"form feed as white space", "\f" + Document()},
        {"a comma before the closing brace", Document(R"([[1,1,"x",1]])", ",")},
        {"a comma before a closing bracket", Document(R"([[1,1,"x",1],])")},
        {"a missing comma", Document(R"([[1,1,"x",1][1,2,"y",1]])")},
        {"a missing colon", Replaced(Document(), R"("rows":)", R"("rows" )")},
        {"a misspelt literal", Document(R"([[1,1,"x",1]])", R"(,"note":nul)")},
        {"1025 levels of nesting", Document(R"([[1,1,"x",1]])", ",\"deep\":" + Nested(1024))},
        // strings
        {"an unterminated string", Document(R"([[1,1,"x,1]])")},
        {"a short \\u escape", Document(R"([[1,1,"\u12",1]])")},
        {"a \\u escape that is not hex", Document(R"([[1,1,"\u00g0",1]])")},
        {"a surrogate in UTF-8", Document("[[1,1,\"\xED\xA0\x80\",1]]")},
        {"overlong UTF-8", Document("[[1,1,\"\xC0\xAF\",1]]")},
        {"UTF-8 beyond U+10FFFF", Document("[[1,1,\"\xF4\x90\x80\x80\",1]]")},
        {"a cut UTF-8 sequence", Document("[[1,1,\"\xE5\xB7\",1]]")},
        {"a stray continuation byte", Document("[[1,1,\"\x80\",1]]")},
        {"a backslash takes only the lead byte", Document("[[1,1,\"\\\xC3\xA9\",1]]")},
        {"bad UTF-8 between escapes and long ASCII runs",
         Document("[[1,1,\"\\n" + QByteArray(21, 'a') + "\xFF" + QByteArray(21, 'b') + "\\t\",1]]")},
        {"a file cut right after a backslash", QByteArray(R"({"format":"lanhe-grid\)")},
        {"an escaped quote leaving the text open", Document(R"([[1,1,"x\",1]])")},
        {"a bad key", Document(R"([[1,1,"x",1]])", ",\"\xFF\":1")},
        // numbers
        {"a number that overflows", Document(R"([[1,1,"x",1]])", R"(,"note":1e400)")},
        {"a number that underflows to zero", Document(R"([[1,1,"x",1e-400]])")},
        {"a lone point", Document(R"([[1,1,"x",.]])")},
        {"an exponent without digits", Document(R"([[1,1,"x",1e]])")},
        {"a bare minus", Document(R"([[1,1,"x",-]])")},
        {"a plus sign", Document(R"([[+1,1,"x",1]])")},
        {"a leading zero", Document(R"([[01,1,"x",1]])")},
        {"NaN", Document(R"([[1,1,"x",NaN]])")},
        // values of the wrong shape, type or range
        {"a cell of three fields", Document(R"([[1,1,"x"]])")},
        {"a cell of five fields", Document(R"([[1,1,"x",1,1]])")},
        {"a text that is a number", Document(R"([[1,1,5,1]])")},
        {"a row that is a text", Document(R"([["1",1,"x",1]])")},
        {"a row that is true", Document(R"([[true,1,"x",1]])")},
        {"a fractional column", Document(R"([[1,1.5,"x",1]])")},
        {"a cell that is an object", Document(R"([{"row":1}])")},
        {"a style of nine values", Replaced(Document(), "[0,-1,0,0,0,0,0,0]", "[0,-1,0,0,0,0,0,0,0]")},
        {"a back colour below none", Replaced(Document(), "[0,-1,0,0,0,0,0,0]", "[0,-2,0,0,0,0,0,0]")},
        {"word wrap of 2", Replaced(Document(), "[0,-1,0,0,0,0,0,0]", "[0,-1,0,0,0,2,0,0]")},
        {"a row height of a missing row", Replaced(Document(), "[[1,100]]", "[[4,100]]")},
        {"a merge past the last row", Replaced(Document(), "[[2,1,1,3]]", "[[2,1,3,3]]")},
        {"the last of twice-given keys is wrong", Document(R"([[1,1,"x",1]])", R"(,"format":"other")")},
        {"a format that is a number", Replaced(Document(), R"("lanhe-grid")", "1")},
        {"no version", Replaced(Document(), R"("version":1,)", "")},
        {"merges of null", Replaced(Document(), "[[2,1,1,3]]", "null")},
    };
    QTemporaryDir dir;
    for (const auto& r : refused)
        ExpectRefused(dir.filePath("bad.grd"), r.content, r.name);
}

TEST(GridFile, AFailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.grd");
    Sheet first(5, 5);
    first.SetText(2, 2, "first");
    ASSERT_TRUE(SaveGridFile(first, path));
    const QByteArray before = ReadAll(path);

    Sheet second(5, 5);
    second.SetText(2, 2, "second");
    // The failed save names another path, so this checks that a failure leaves the existing file's
    // bytes alone.
    EXPECT_FALSE(SaveGridFile(second, dir.filePath("no/such/folder/a.grd")));
    EXPECT_EQ(ReadAll(path), before);
}

// Whatever the path names, a load neither blocks nor reads without end:
// only a regular file within the size limit is read.
TEST(GridFile, OpenRefusesSpecialAndOversizedFiles)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.grd");
    MakeFifo(fifo);
    const QString oversized = dir.filePath("big.grd");
    {
        QFile f(oversized);  // sparse: no disk is used
        // Resizing to one byte past MaxBytes must be refused by size, not by reading the file
        // through.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(GridFileLimits::MaxBytes + 1));
    }
    const struct {
        const char* name;
        QString target;  // what the opened name links to, if not itself
        QString opened;
    } hostile[] = {
        {"a link to /dev/zero", "/dev/zero", dir.filePath("zero.grd")},
        {"a link to /dev/urandom", "/dev/urandom", dir.filePath("random.grd")},
        {"a pipe with no writer", {}, fifo},
        {"a link to the pipe", fifo, dir.filePath("pipe-link.grd")},
        {"a folder", {}, dir.path()},
        {"a file over the size limit", {}, oversized},
        {"a missing file", {}, dir.filePath("missing.grd")},
        {"an empty name", {}, {}},
    };
    for (const auto& h : hostile) {
        // Only cases with a target are links; the folder, the pipe itself, the oversized file, the
        // missing file and the empty name are opened directly.
        if (!h.target.isEmpty()) {
            ASSERT_TRUE(QFile::link(h.target, h.opened)) << h.name;
        }
        ExpectLoadRefused(h.opened, h.name);
    }
}

// A save that cannot be done writes nothing: no node is replaced, the old
// file keeps its bytes and no temporary file is left.
TEST(GridFile, SaveRefusesWhatItCannotWriteAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("old.grd");
    Sheet first(5, 5);
    first.SetText(2, 2, "first");
    ASSERT_TRUE(SaveGridFile(first, old));
    const QByteArray oldBytes = ReadAll(old);
    const QString fifo = dir.filePath("pipe.grd");
    MakeFifo(fifo);
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("pipe-link.grd")));
    // A folder with a grid file's name, so a save onto it cannot create a file there.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.grd"));

    Sheet small(5, 5);
    small.SetText(2, 2, "second");
    // 60,000 rows of 9 cells of one 32,767-character text, from a 186 KB
    // workbook: 17.7 billion characters, refused before anything is encoded.
    Sheet workbook(60000, 9);
    FillWith(workbook, QString(32767, u'x'));
    // Within the limit by its length but not once encoded: three bytes a unit.
    Sheet multibyte(1400, 1);
    // 1400 x 65536 = 91,750,400 units at three UTF-8 bytes each is 275,251,200 bytes, past 256 MiB
    // = 268,435,456.
    FillWith(multibyte, QString(65536, QChar(0x6C49)));
    const QString special = "这不是普通文件（是管道、设备或文件夹）";
    const QString tooLarge = "表格的内容太多：保存后的文件将超过 256 MB 的上限";
    const struct {
        const char* name;
        const Sheet& sheet;
        QString target;
        QString why;
    } refused[] = {
        {"onto a pipe", small, fifo, special},
        {"onto a link to a pipe", small, dir.filePath("pipe-link.grd"), special},
        {"onto a folder", small, dir.filePath("folder.grd"), special},
        {"a file the loader would refuse, by its texts' length", workbook, old, tooLarge},
        {"a file the loader would refuse, by its encoded size", multibyte, old, tooLarge},
    };
    // Listed before the saves and compared after each, so no temporary file or replaced node may
    // remain.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const auto& r : refused) {
        QString why;
        // The reason returned is the message the user sees: special files share one message, and
        // both oversized sheets share the other.
        EXPECT_FALSE(SaveGridFile(r.sheet, r.target, &why)) << r.name;
        EXPECT_EQ(why, r.why) << r.name;
        EXPECT_EQ(ReadAll(old), oldBytes) << r.name;
        EXPECT_TRUE(IsFifo(fifo)) << r.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before) << r.name;
    }
}

// A save writes its file alone: nothing else beside it is removed, not even
// a file of a name and content a killed save of another program could leave.
TEST(GridFile, ASaveRemovesNothingBesideItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.grd");
    Sheet sheet(5, 5);
    sheet.SetText(2, 2, "x");
    ASSERT_TRUE(SaveGridFile(sheet, path));
    const QByteArray whole = ReadAll(path);
    const struct {
        const char* name;
        QString file;
        QByteArray content;
    } files[] = {
        {"the user's copy with a trailing newline", "t.grd.backup", whole + "\n"},
        {"a dated copy", "t.grd.201512", whole + "\n"},
        {"a numbered copy", "t.grd.copy01", whole + "\n"},
        {"half a grid file", "t.grd.kQzTrw", whole.left(whole.size() / 2)},
        {"an empty file", "t.grd.PbXcae", {}},
    };
    // Files named after the target plus a suffix, with contents a save could have left, must all
    // survive the next save.
    for (const auto& f : files)
        WriteAll(dir.filePath(f.file), f.content);
    ASSERT_TRUE(SaveGridFile(sheet, path));
    for (const auto& f : files)
        EXPECT_EQ(ReadAll(dir.filePath(f.file)), f.content) << f.name;
    // QDir counts . and .. too: 2 + 5 files + t.grd = 8.
    EXPECT_EQ(QDir(dir.path()).count(), 2 + std::size(files) + 1);
    EXPECT_EQ(ReadAll(path), whole);
}

// Any sheet the program can reach through the sheet's own operations, with
// any values, saves and loads back the same.
TEST(GridFile, AnySheetTheProgramCanHoldRoundTrips)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("round.grd");
    // 200 seeds, each with 0 to 3999 random bytes that set the sheet's size and then drive its
    // operations; the seed is printed on failure so that case can be run again.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        std::vector<uint8_t> bytes(static_cast<size_t>(random() % 4000));
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        SheetBytes in(bytes.data(), bytes.size());
        Sheet sheet(1 + in.Below(60), 1 + in.Below(12));
        RunSheetBytes(sheet, in);
        Sheet loaded(1, 1);
        ASSERT_TRUE(SaveGridFile(sheet, path)) << seed;
        ASSERT_TRUE(LoadGridFile(loaded, path)) << seed;
        ASSERT_TRUE(SameSheet(loaded, sheet)) << seed;
    }
}

#ifndef LANHE_SANITIZED
// Loads the file with the address space held to what the process holds now
// and 32 MiB more (far less than the file's cells need), and exits 0 when
// the load was refused and the grid left as it was.
[[noreturn]] void LoadWithLittleMemory(const QString& path)
{
    QFile statm("/proc/self/statm");
    statm.open(QIODevice::ReadOnly);
    // The first field of /proc/self/statm is the process's total size in pages; times the page
    // size it gives bytes. The cap is that plus 32u << 20 = 33,554,432 bytes.
    const rlim_t used = statm.readAll().split(' ').value(0).toULongLong() * ::sysconf(_SC_PAGESIZE);
    const rlimit limit{used + (32u << 20), used + (32u << 20)};
    ::setrlimit(RLIMIT_AS, &limit);
    Sheet sheet(3, 3);
    sheet.SetText(1, 1, "kept");
    const bool refused = !LoadGridFile(sheet, path) && sheet.Text(1, 1) == "kept" && sheet.RowCount() == 3;
    // _Exit ends the child at once without destructors or atexit handlers; code 0 means the load
    // was refused and the sheet left unchanged.
    std::_Exit(refused ? 0 : 1);
}
#endif

// A valid file of a sheet larger than the memory the program may take is
// refused like a damaged one: no abort, the grid as it was.
TEST(GridFile, AValidFileTooLargeForTheMemoryIsRefused)
{
#ifdef LANHE_SANITIZED
    GTEST_SKIP() << "the address space cannot be limited under a sanitizer";
#else
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.grd");
    {
        // 15625 x 256 = 4,000,000 cells and only the last has text, so the file stays small while
        // a load must size the whole grid.
        Sheet huge(15625, 256);  // 4,000,000 cells, a file of a few hundred bytes
        huge.SetText(15625, 256, "last");
        ASSERT_TRUE(SaveGridFile(huge, path));
    }
    // The threadsafe style runs the child as a new process of this test binary, and the address
    // limit is set only there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadWithLittleMemory(path), ::testing::ExitedWithCode(0), "");
#endif
}
