#include "platform/GridFile.h"
#include "platform/Sheet.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

using namespace std::string_view_literals;

namespace {
QString Utf16(std::u16string_view units)
{
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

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

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}
}  // namespace

TEST(GridFile, LoadRestoresEverythingTheSaveWrote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.grd");
    Sheet saved(52, 10);
    FillSample(saved);
    ASSERT_TRUE(SaveGridFile(saved, path));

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
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("t.grd");
    Sheet saved(10, 2);
    for (int i = 0; i < std::ssize(texts); ++i)
        saved.SetText(i + 1, 2, texts[i].text);
    ASSERT_TRUE(SaveGridFile(saved, path));
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(std::none_of(bytes.begin(), bytes.end(), [](char b) { return b >= 0 && b < 0x20; }))
        << "control characters go out escaped";

    Sheet loaded(1, 1);
    ASSERT_TRUE(LoadGridFile(loaded, path));
    for (int i = 0; i < std::ssize(texts); ++i)
        EXPECT_EQ(loaded.Text(i + 1, 2), texts[i].text) << texts[i].name;
}

TEST(GridFile, RefusesDamagedFilesAndLeavesTheSheetAlone)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.grd");
    Sheet saved(52, 10);
    FillSample(saved);
    ASSERT_TRUE(SaveGridFile(saved, good));
    const QByteArray bytes = ReadAll(good);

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
    for (const auto& d : damaged) {
        const QString path = dir.filePath("bad.grd");
        WriteAll(path, d.content);
        Sheet sheet(4, 4);
        sheet.SetText(2, 2, "keep");
        EXPECT_FALSE(LoadGridFile(sheet, path)) << d.name;
        EXPECT_EQ(sheet.Text(2, 2), "keep") << d.name;
        EXPECT_EQ(sheet.RowCount(), 4) << d.name;
    }
    Sheet sheet(4, 4);
    EXPECT_FALSE(LoadGridFile(sheet, dir.filePath("missing.grd")));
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
    EXPECT_FALSE(SaveGridFile(second, dir.filePath("no/such/folder/a.grd")));
    EXPECT_EQ(ReadAll(path), before);
}
