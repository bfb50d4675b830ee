#include "platform/GridFile.h"
#include "platform/Sheet.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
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
