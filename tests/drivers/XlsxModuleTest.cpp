// The stand-in's .xlsx files go through the module it loads on first use.
#include "drivers/standins/XlsxModule.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <dlfcn.h>

// Round-trips one cell through WriteWorkbookFile and ReadWorkbookFile. It then checks that the
// module's entry symbol cannot be found through RTLD_DEFAULT, so the module's symbols did not
// become global.
TEST(XlsxModule, WritesAndReadsWorkbooksWithoutJoiningTheGlobalScope)
{
    QTemporaryDir dir;
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    book.ActiveSheet()->SetText(2, 3, QStringLiteral("K0+020.000"));
    QString why;
    ASSERT_TRUE(WriteWorkbookFile(book, dir.filePath("book.xlsx"), &why)) << why.toStdString();
    const std::optional<SpreadsheetWorkbook> back = ReadWorkbookFile(dir.filePath("book.xlsx"), &why);
    ASSERT_TRUE(back) << why.toStdString();
    EXPECT_EQ(back->sheets[0].Text(2, 3), "K0+020.000");
    EXPECT_EQ(dlsym(RTLD_DEFAULT, LANHE_XLSX_ENTRY), nullptr);
}

// A missing file is refused, and the reason string must not be empty.
TEST(XlsxModule, AFileThatIsNoWorkbookIsRefusedWithAReason)
{
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(ReadWorkbookFile(dir.filePath("missing.xlsx"), &why));
    EXPECT_FALSE(why.isEmpty());
}
