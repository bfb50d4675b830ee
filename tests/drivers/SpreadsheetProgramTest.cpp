/*
 * Drives the spreadsheet automation object through AutomationRegistry the way a calling program
 * would, and checks the .xlsx files it leaves in a temporary output folder. Each test creates an
 * instance, usually adds one workbook, and reaches cells through Cells.Range. It then runs the Qt
 * event loop or calls WritePendingWorkbooks so that pending workbooks reach disk, and reads them
 * back with ReadXlsx. The output folder and the written-files list are static state of
 * SpreadsheetProgram, so SetUp and TearDown reset both around every test. A user's edit is
 * simulated by rewriting a file and moving its modification time, so the change shows in the
 * file's time as well as its content.
 */
#include "drivers/standins/SpreadsheetProgram.h"
#include "drivers/standins/xlsx/XlsxReader.h"
#include "drivers/standins/xlsx/XlsxWriter.h"
#include "drivers/standins/Standins.h"
#include "platform/Automation.h"
#include "platform/ScriptedUi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture holding one temporary output folder per test, plus helpers to reach cells and to act as
// a user saving the file.
class SpreadsheetProgramTest : public ::testing::Test {
protected:
    // Register comes first so that AutomationRegistry::Create can find ProgId. ForgetWrittenFiles
    // makes WrittenFiles report only this test's writes.
    void SetUp() override
    {
        SpreadsheetProgram::Register();
        SpreadsheetProgram::SetOutputFolder(dir.path());
        SpreadsheetProgram::ForgetWrittenFiles();
    }
    void TearDown() override
    {
        // Pending workbooks are flushed while the output folder still names this test's directory.
        // A write a test left pending therefore lands there, before the folder is cleared and the
        // list forgotten.
        SpreadsheetProgram::WritePendingWorkbooks();
        SpreadsheetProgram::SetOutputFolder(QString());
        SpreadsheetProgram::ForgetWrittenFiles();
    }

    // Visible is set before the workbook is added; the tests below show that visibility decides
    // whether the workbook gets written at all.
    static AutomationObject StartWithWorkbook(bool visible)
    {
        AutomationObject application = AutomationRegistry::Create(SpreadsheetProgram::ProgId);
        application.Set("Visible", visible);
        application.Get("Workbooks").ToObject().Call("Add", {1});
        return application;
    }
    // Addresses are matched without regard to case: "a1" and "A1" name the same cell, as the first
    // test shows.
    static AutomationObject Range(const AutomationObject& application, const QString& address)
    {
        return application.Get("Cells").ToObject().Get("Range", {address}).ToObject();
    }
    // A cell that was never set reads as the empty string, as the second instance's a1 shows.
    static QString Text(const AutomationObject& application, const QString& address)
    {
        return Range(application, address).Get("Value").ToText();
    }
    // Lists only the .xlsx files directly inside the output folder.
    QStringList Files() const { return QDir(dir.path()).entryList({"*.xlsx"}, QDir::Files); }
    // Gives an empty string when there are no files or several, so a test that expected exactly
    // one fails on the empty path instead of picking one.
    QString OnlyFile() const { return Files().size() == 1 ? dir.filePath(Files()[0]) : QString(); }

    // What a user does in a spreadsheet application: change cells, save.
    static void SaveAsUser(const QString& path, const SpreadsheetWorkbook& book)
    {
        ASSERT_TRUE(WriteXlsx(book, path));
        // Moving the modification time a minute ahead makes the saved file differ from the
        // program's by time as well as content, even when both saves fall within the same second.
        SetModified(path, QDateTime::currentDateTime().addSecs(60));
    }
    static void SaveBytesAsUser(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // The shift differs from SaveAsUser's, so two user saves in a row, of either kind, still
        // change the file's time.
        SetModified(path, QDateTime::currentDateTime().addSecs(120));
    }
    static void SetModified(const QString& path, const QDateTime& when)
    {
        QFile file(path);
        // setFileTime needs an open file. ReadWrite opens it without truncating, so the bytes just
        // written stay.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    // Removed with the fixture, after TearDown has flushed pending writes into it.
    QTemporaryDir dir;
};

// A second Create must give a distinct instance with no workbook of its own, and the two instances
// must keep separate cells.
TEST_F(SpreadsheetProgramTest, EveryCreationStartsAFurtherInstance)
{
    const AutomationObject first = StartWithWorkbook(false);
    const AutomationObject second = AutomationRegistry::Create(SpreadsheetProgram::ProgId);
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_NE(first, second);
    // Without a workbook, the second instance still answers each of these properties with an
    // object value, only an empty one, while the first instance's objects are filled.
    for (const char* property : {"ActiveWorkbook", "Sheets", "Activesheet", "Cells"}) {
        EXPECT_TRUE(second.Get(property).IsObject()) << property;
        EXPECT_TRUE(second.Get(property).ToObject().IsEmpty()) << property;
        EXPECT_FALSE(first.Get(property).ToObject().IsEmpty()) << property;
    }
    // Workbooks exists even before any Add, and that is what lets the second instance add a
    // workbook below.
    EXPECT_FALSE(second.Get("Workbooks").ToObject().IsEmpty());

    // The second instance adds a workbook after the first has written a1; the second's a1 must
    // still read empty.
    EXPECT_TRUE(Range(first, "a1").Set("Value", QString("K0+000")));
    second.Get("Workbooks").ToObject().Call("Add", {1});
    EXPECT_EQ(Text(first, "A1"), "K0+000");
    EXPECT_EQ(Text(second, "a1"), "");
}

TEST_F(SpreadsheetProgramTest, VisibleInstanceWritesItsWorkbookOnceTheCommandHasReturned)
{
    const AutomationObject application = StartWithWorkbook(true);
    for (int row = 1; row <= 3; ++row)
        for (char column = 'a'; column <= 'c'; ++column)
            Range(application, QString("%1%2").arg(column).arg(row)).Set("Value", QString("%1%2").arg(column).arg(row));
    // Setting nine cells writes nothing yet: the write waits until control returns to the event
    // loop.
    EXPECT_TRUE(Files().isEmpty());

    // Running queued events lets the visible instance write. Its first file takes the number 1 in
    // its name, and WrittenFiles records the file's full path.
    QCoreApplication::processEvents();
    ASSERT_EQ(Files(), QStringList{"工作簿1.xlsx"});
    EXPECT_EQ(SpreadsheetProgram::WrittenFiles(), QStringList{OnlyFile()});
    const std::optional<SpreadsheetWorkbook> written = ReadXlsx(OnlyFile());
    ASSERT_TRUE(written);
    // Nine cells, a1 to c3. Text takes row then column, so Text(3, 2) is column b of row 3, which
    // holds "b3".
    EXPECT_EQ(written->sheets[0].cells.size(), 9u);
    EXPECT_EQ(written->sheets[0].Text(3, 2), "b3");
}

TEST_F(SpreadsheetProgramTest, HiddenInstanceWritesWhenShown)
{
    const AutomationObject application = StartWithWorkbook(false);
    Range(application, "a1").Set("Value", QString("1"));
    // Even a forced write leaves a hidden instance's workbook unwritten. Making the instance
    // visible is what releases the write.
    SpreadsheetProgram::WritePendingWorkbooks();
    EXPECT_TRUE(Files().isEmpty());

    application.Set("Visible", true);
    SpreadsheetProgram::WritePendingWorkbooks();
    EXPECT_EQ(Files().size(), 1);
}

// While screen updating is off the event loop may run (a progress dialog)
// and no file is written; a workbook closed unsaved is never written.
TEST_F(SpreadsheetProgramTest, HeldWorkbookIsWrittenOnceScreenUpdatingIsOnUnlessClosedUnsaved)
{
    // Runs the same steps twice: once keeping the workbook, and once closing it unsaved with
    // Close(false).
    for (const bool close : {false, true}) {
        const AutomationObject application = StartWithWorkbook(true);
        // With ScreenUpdating off, running the event loop must not write the workbook.
        ASSERT_TRUE(application.Set("ScreenUpdating", false));
        Range(application, "a1").Set("Value", QString("1"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(Files().isEmpty()) << close;
        if (close) {
            EXPECT_FALSE(application.Get("ActiveWorkbook").ToObject().Call("Close", {false}).IsError());
            // After the close there is no active workbook, so ActiveWorkbook and Cells both come
            // back empty.
            EXPECT_TRUE(application.Get("ActiveWorkbook").ToObject().IsEmpty());
            EXPECT_TRUE(application.Get("Cells").ToObject().IsEmpty());
        }
        // Turning ScreenUpdating back on and running the event loop writes the held workbook, but
        // only in the pass that did not close it.
        application.Set("ScreenUpdating", true);
        EXPECT_TRUE(application.Get("ScreenUpdating").ToBool());
        QCoreApplication::processEvents();
        EXPECT_EQ(Files().size(), close ? 0 : 1) << close;
        // This pass's files are removed so that the next pass counts from zero.
        for (const QString& name : Files())
            QFile::remove(dir.filePath(name));
    }
}

TEST_F(SpreadsheetProgramTest, CellReadsTakeInWhatTheUserSaved)
{
    const AutomationObject application = StartWithWorkbook(true);
    Range(application, "a1").Set("Value", QString("K0+000"));
    // Forces the first write so that there is a file for the simulated user to edit.
    SpreadsheetProgram::WritePendingWorkbooks();
    const QString path = OnlyFile();
    ASSERT_FALSE(path.isEmpty());

    std::optional<SpreadsheetWorkbook> edited = ReadXlsx(path);
    ASSERT_TRUE(edited);
    // (1, 1) is a1 and (2, 2) is b2: the user overwrites a written cell and adds a new one.
    edited->sheets[0].SetText(1, 1, "K0+100");
    edited->sheets[0].SetText(2, 2, "5");
    SaveAsUser(path, *edited);
    // The range is taken before any read of the changed file. Both it and a fresh lookup must show
    // the user's values, not the ones the program held.
    const AutomationObject heldRange = Range(application, "b2");
    EXPECT_EQ(Text(application, "a1"), "K0+100");
    EXPECT_EQ(heldRange.Get("Value").ToText(), "5");

    // A later write keeps the user's edits.
    Range(application, "c3").Set("Value", QString("x"));
    // The rewrite must merge: the program's new c3 joins the user's a1 and b2 instead of replacing
    // the file with the program's older copy.
    SpreadsheetProgram::WritePendingWorkbooks();
    const std::optional<SpreadsheetWorkbook> rewritten = ReadXlsx(path);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->sheets[0].Text(1, 1), "K0+100");
    EXPECT_EQ(rewritten->sheets[0].Text(2, 2), "5");
    EXPECT_EQ(rewritten->sheets[0].Text(3, 3), "x");
}

TEST_F(SpreadsheetProgramTest, DamagedSavedFileGivesNoCellsUntilItIsSound)
{
    const AutomationObject application = StartWithWorkbook(true);
    const AutomationObject heldRange = Range(application, "a1");
    heldRange.Set("Value", QString("K0+000"));
    SpreadsheetProgram::WritePendingWorkbooks();
    const QString path = OnlyFile();

    // A zip signature followed by junk: a file that starts like a package but is not one.
    SaveBytesAsUser(path, "PK\x03\x04 not a workbook");
    // While the saved file cannot be read, the instance offers no cells. A range taken before the
    // damage fails on Value instead of returning the old text.
    EXPECT_TRUE(application.Get("Cells").ToObject().IsEmpty());
    EXPECT_TRUE(heldRange.Get("Value").IsError());

    SpreadsheetWorkbook repaired = SpreadsheetWorkbook::New();
    repaired.sheets[0].SetText(1, 1, "K0+050");
    // A sound file saved over the damaged one makes reading work again, with the new value in a1.
    SaveAsUser(path, repaired);
    EXPECT_EQ(Text(application, "a1"), "K0+050");
}

TEST_F(SpreadsheetProgramTest, QuitEndsTheInstanceAndKeepsWhatWasWritten)
{
    const AutomationObject application = StartWithWorkbook(true);
    const AutomationObject heldRange = Range(application, "a1");
    // The change is left pending, and Quit must write it before the instance ends.
    heldRange.Set("Value", QString("K0+000"));
    EXPECT_FALSE(application.Call("Quit").IsError());

    ASSERT_EQ(Files().size(), 1);
    EXPECT_EQ(ReadXlsx(OnlyFile())->sheets[0].Text(1, 1), "K0+000");
    // After Quit, the instance and any range taken from it answer with errors, and a second Quit
    // fails too.
    EXPECT_TRUE(application.Get("Visible").IsError());
    EXPECT_TRUE(application.Get("Cells").IsError());
    EXPECT_TRUE(heldRange.Get("Value").IsError());
    EXPECT_FALSE(heldRange.Set("Value", QString("x")));
    EXPECT_TRUE(application.Call("Quit").IsError());
}

// A file that changed under the same time and size, so that the program
// never read it back, is the user's by its content: the next write goes to
// a new file and the user's stays as they saved it.
TEST_F(SpreadsheetProgramTest, AFileChangedBehindTheProgramIsNotWrittenAgain)
{
    const AutomationObject application = StartWithWorkbook(true);
    Range(application, "a1").Set("Value", QString("K0+000"));
    SpreadsheetProgram::WritePendingWorkbooks();
    const QString first = OnlyFile();
    // This is the time of the program's own write. It is restored after the edit so that both time
    // and size match what the program last wrote.
    const QDateTime written = QFileInfo(first).lastModified();
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray theirs = file.readAll();
    // Flipping bit 0x20 of the middle byte changes the content but not the size.
    theirs[theirs.size() / 2] = static_cast<char>(theirs[theirs.size() / 2] ^ 0x20);
    file.seek(0);
    file.write(theirs);
    file.close();
    // Puts the modification time back to the program's own, so only the bytes tell the change.
    SetModified(first, written);

    Range(application, "b1").Set("Value", QString("1000.000"));
    // The next write must go to a new file carrying the next number, and the user's bytes must
    // stay as they were.
    SpreadsheetProgram::WritePendingWorkbooks();
    ASSERT_EQ(Files(), (QStringList{"工作簿1.xlsx", "工作簿2.xlsx"}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), theirs);
    const std::optional<SpreadsheetWorkbook> next = ReadXlsx(dir.filePath("工作簿2.xlsx"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->sheets[0].Text(1, 1), "K0+000");
    // The new file holds both the earlier a1 and the new b1, at row 1, column 2.
    EXPECT_EQ(next->sheets[0].Text(1, 2), "1000.000");
}

// Every way a workbook cannot be written or read is named to the user, with
// the file or folder and the reason.
TEST_F(SpreadsheetProgramTest, FailuresAreShownWithTheFileAndTheReason)
{
    ScriptedUi ui;
    // Sends the program's messages to the scripted UI so that the test can read them.
    SetStandinMessages(&ui);
    // A plain file named as the output folder makes every write fail.
    const QString blocker = dir.filePath("a file");
    QFile plain(blocker);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    SpreadsheetProgram::SetOutputFolder(blocker);
    const AutomationObject application = StartWithWorkbook(true);
    Range(application, "a1").Set("Value", QString("K0+000"));
    SpreadsheetProgram::WritePendingWorkbooks();
    // A failed write is not added to WrittenFiles, and it produces exactly one message that names
    // the path.
    EXPECT_TRUE(SpreadsheetProgram::WrittenFiles().isEmpty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("工作簿文件写入失败！")) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].text.contains(blocker)) << ui.messages[0].text.toStdString();
    SpreadsheetProgram::SetOutputFolder(dir.path());

    const QString damaged = dir.filePath("damaged.xlsx");
    SaveBytesAsUser(damaged, "PK\x03\x04 not a workbook");
    const QString text = dir.filePath("table.xlsx");
    // Comma-separated text saved under an .xlsx name.
    SaveBytesAsUser(text, "里程桩号,中桩坐标X\n");
    // Each file to open, paired with the reason the user should see. A missing path, a text file
    // and a damaged package each give a different reason.
    const struct {
        QString path;
        const char* reason;
    } refused[] = {
        {dir.filePath("missing.xlsx"), "文件打不开（文件或文件夹不存在）"},
        {text, "不是工作簿"},
        {damaged, "文件已损坏"},
    };
    const AutomationObject workbooks = application.Get("Workbooks").ToObject();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.reason);
        ui.messages.clear();
        // Open must fail with one message: a fixed prefix, the path, a newline, then the reason,
        // under the error caption.
        EXPECT_TRUE(workbooks.Call("Open", {c.path}).IsError());
        ASSERT_EQ(ui.messages.size(), 1u);
        // The reason alone, in the user's words: no technical detail.
        EXPECT_EQ(ui.messages[0].text, "工作簿不能读入：" + c.path + "\n" + QString::fromUtf8(c.reason));
        EXPECT_EQ(ui.messages[0].caption, "错误");
    }
    // The failed opens leave the active workbook, and its a1, as they were.
    EXPECT_EQ(Text(application, "a1"), "K0+000");
    // Unhooks the scripted UI before it goes out of scope.
    SetStandinMessages(nullptr);
}

// WriteXlsx writes the file directly, so the program has never seen it before Open.
TEST_F(SpreadsheetProgramTest, OpenMakesTheFilesWorkbookActive)
{
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    // (2, 3) is row 2, column 3, which the application addresses as c2.
    book.sheets[0].SetText(2, 3, "3000.125");
    const QString path = dir.filePath("saved.xlsx");
    ASSERT_TRUE(WriteXlsx(book, path));
    const AutomationObject application = StartWithWorkbook(false);
    Range(application, "a1").Set("Value", QString("new"));
    const AutomationObject workbooks = application.Get("Workbooks").ToObject();
    EXPECT_FALSE(workbooks.Call("Open", {path}).IsError());
    EXPECT_EQ(Text(application, "c2"), "3000.125");
    // After Open the file's workbook is the active one. The unsaved "new" in the added workbook's
    // a1 no longer shows through Cells.
    EXPECT_EQ(Text(application, "a1"), "");
    EXPECT_EQ(application.Get("ActiveWorkbook").ToObject().Get("FullName").ToText(), path);
}

// The rows from the first to the last cell with a value, whatever its
// column; an empty sheet's is row 1. What the user saved counts.
TEST_F(SpreadsheetProgramTest, UsedRangeSpansTheRowsWithValues)
{
    const AutomationObject application = StartWithWorkbook(true);
    // Reads UsedRange afresh on each call and returns its first row and its row count.
    const auto usedRows = [&] {
        const AutomationObject used = application.Get("Activesheet").ToObject().Get("UsedRange").ToObject();
        return std::make_pair(used.Get("Row").ToInt(), used.Get("Rows").ToObject().Get("Count").ToInt());
    };
    // An empty sheet reports row 1, with a count of 1.
    EXPECT_EQ(usedRows(), std::make_pair(1, 1));
    Range(application, "c3").Set("Value", QString("x"));
    Range(application, "z7").Set("Value", QString("y"));
    Range(application, "a9").Set("Value", QString("z"));
    // Clearing a9 removes it, so the used rows run from 3 (c3) to 7 (z7): start 3, count 5.
    Range(application, "a9").Set("Value", QString());
    EXPECT_EQ(usedRows(), std::make_pair(3, 5));

    SpreadsheetProgram::WritePendingWorkbooks();
    std::optional<SpreadsheetWorkbook> edited = ReadXlsx(OnlyFile());
    ASSERT_TRUE(edited);
    // The user adds row 12, column 2, so the span becomes rows 3 to 12, a count of 10. That count
    // comes from the saved file.
    edited->sheets[0].SetText(12, 2, "saved");
    SaveAsUser(OnlyFile(), *edited);
    EXPECT_EQ(usedRows(), std::make_pair(3, 10));
}

TEST_F(SpreadsheetProgramTest, BadAddressesGiveNoRange)
{
    const AutomationObject cells = StartWithWorkbook(false).Get("Cells").ToObject();
    // Empty text, row 0, digits before letters, a two-cell range, and column xfe, one past the
    // last column, must all fail.
    for (const char* address : {"", "a0", "1a", "a1:b2", "xfe1"})
        EXPECT_TRUE(cells.Get("Range", {QString(address)}).IsError()) << address;
    // Range with no argument fails as well.
    EXPECT_TRUE(cells.Get("Range").IsError());
}

}  // namespace
