// The straight section's export where the disk or the limits run short: a
// full TMPDIR, a full target folder, limits of a file's size at each of the
// writer's phases. Each export writes the whole workbook, or is refused with
// the cause and leaves nothing in the folder.
#include "drivers/standins/Standins.h"
#include "route/StraightSectionWindow.h"
#include "support/FileTraps.h"
#include "support/WindowFixture.h"
#include "SpreadsheetFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>

namespace {

enum class Place { Tmpdir, Target };

struct Shortage {
    const char* name;
    std::optional<Place> disk;      // which folder is a small, nearly full disk
    qint64 left = 0;                // bytes free on it
    rlim_t fileSize = RLIM_INFINITY;  // the limit of a file's size
    const char* cause;              // nullptr: the whole workbook is written
};

}  // namespace

TEST(ExportLimits, WritesTheWholeWorkbookOrSaysWhyAndLeavesNothing)
{
    // 3,000 stakes: a sheet of about 1.2 MB of rows, compressed to 0.2 MB.
    const Shortage shortages[] = {
        {"a full TMPDIR", Place::Tmpdir, 0, RLIM_INFINITY, nullptr},
        {"64 KB left in TMPDIR", Place::Tmpdir, 64 * 1024, RLIM_INFINITY, nullptr},
        {"a full target", Place::Target, 0, RLIM_INFINITY, "磁盘空间不足"},
        {"64 KB left on the target", Place::Target, 64 * 1024, RLIM_INFINITY, "磁盘空间不足"},
        {"files of at most 50 KB: the workbook itself", std::nullopt, 0, 50'000, "文件超过了允许的大小"},
        {"files of at most 600 KB: the rows", std::nullopt, 0, 600'000, "文件超过了允许的大小"},
        {"files of at most 1,005,000 bytes: the sheet as the close makes it", std::nullopt, 0, 1'005'000,
         "文件超过了允许的大小"},
        {"files of at most 20 MB", std::nullopt, 0, 20'000'000, nullptr},
    };
    for (const Shortage& s : shortages) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<SmallDisk> disk;
        if (s.disk) {
            disk = std::make_unique<SmallDisk>(2 * 1024 * 1024);
            if (!disk->Ready()) {
                std::cout << "[ SKIPPED  ] " << s.name << ": " << disk->Why() << "\n";
                continue;
            }
            disk->FillLeaving(s.left);
        }
        SpreadsheetFixture spreadsheet;
        const QString target = s.disk == Place::Target ? disk->Folder() : spreadsheet.dir.path();
        SpreadsheetProgram::SetOutputFolder(target);
        const QByteArray tmpdir = qgetenv("TMPDIR");
        if (s.disk == Place::Tmpdir)
            qputenv("TMPDIR", QFile::encodeName(disk->Folder()));
        WindowFixture<StraightSectionWindow> f;
        SetStandinMessages(&f.ui);
        const char* inputs[] = {"起始点A", "1000", "2000", "90°0′0″", "0", "1", "3000", "5", "6"};
        for (int c = 1; c <= 9; ++c)
            f.Set(3, c, QString::fromUtf8(inputs[c - 1]));
        ASSERT_TRUE(f.Run("OnComputeClicked"));
        {
            const FileSizeLimit limit(s.fileSize);
            f.Run("OnExportToExcelSelected");
            QCoreApplication::processEvents();
        }
        qputenv("TMPDIR", tmpdir);
        SetStandinMessages(nullptr);

        QStringList left = QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll(".filler");
        if (!s.cause) {
            EXPECT_TRUE(f.ui.messages.empty()) << MessageTexts(f.ui).join(" | ").toStdString();
            EXPECT_EQ(left, QStringList{"工作簿1.xlsx"});
            const auto cells = SpreadsheetFixture::WrittenCells();
            ASSERT_FALSE(cells.empty());
            EXPECT_EQ(cells.rbegin()->first, std::make_pair(3004, 9));
            EXPECT_EQ(cells.at({3004, 1}), "K3+000");
        } else {
            ASSERT_EQ(f.ui.messages.size(), 1u);
            // The folder is named, then the cause.
            const QString text = f.ui.messages[0].text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("工作簿文件写入失败！\n"))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(QStringLiteral("\n") + QString::fromUtf8(s.cause))) << text.toStdString();
            EXPECT_EQ(left, QStringList());
            EXPECT_TRUE(WrittenStandinFiles().isEmpty());
        }
        if (disk && disk->Names() != QStringList())
            ADD_FAILURE() << "left on the small disk: " << disk->Names().join(' ').toStdString();
    }
}
