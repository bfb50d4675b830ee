#include "drivers/ExcelDriver.h"
#include "drivers/standins/SpreadsheetProgram.h"
#include "drivers/standins/Standins.h"
#include "drivers/standins/xlsx/XlsxReader.h"
#include "platform/ScriptedUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// These are the messages expected when a start cannot fill a slot, listed in the order a start
// tries the slots.
const QString NoExcel = "你的计算机上没有 EXCEL 程序";
const QString NoWorkbooks = "工作簿集对象没有取出！";
const QString NoWorkbook = "工作簿对象没有取出！";
const QString NoSheets = "表格集对象没有取出！";
const QString NoSheet = "表格对象没有取出！";
const QString NoCells = "单元格对象没有取出！";

// The six slots a successful start fills; every other slot must stay empty.
constexpr ExcelSlot StartedSlots[] = {ExcelSlot::Application, ExcelSlot::Workbooks, ExcelSlot::ActiveWorkbook,
                                      ExcelSlot::Sheets,      ExcelSlot::ActiveSheet, ExcelSlot::Cells};

class ExcelDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SpreadsheetProgram::Register();
        SpreadsheetProgram::SetOutputFolder(dir.path());
        ForgetWrittenStandinFiles();
    }
    void TearDown() override
    {
        SpreadsheetProgram::WritePendingWorkbooks();
        SpreadsheetProgram::Register();
        SpreadsheetProgram::SetOutputFolder(QString());
        ForgetWrittenStandinFiles();
    }

    // Message texts, after checking that every one is text only.
    QStringList Messages() const
    {
        QStringList texts;
        for (const ShownMessage& message : ui.messages) {
            // Every message must be a plain Ok box with no caption.
            EXPECT_EQ(message.code, MessageCode::Ok) << message.text.toStdString();
            EXPECT_TRUE(message.caption.isEmpty()) << message.text.toStdString();
            texts.append(message.text);
        }
        return texts;
    }
    static bool IsStartUpForm(const ExcelState& state)
    {
        // The start-up form: no start counted and every slot empty.
        return state.started == 0 &&
               std::all_of(state.holders.begin(), state.holders.end(), [](const auto& o) { return o.IsEmpty(); });
    }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files); }

    ExcelDriver driver;
    ExcelState state;
    ScriptedUi ui;
    QTemporaryDir dir;
};

TEST_F(ExcelDriverTest, StartFillsTheSlotsWithANewVisibleWorkbook)
{
    StartExcelWorkbook(driver, state, ui);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(state.started, 1);
    for (int i = 0; i < ExcelState::SlotCount; ++i) {
        const bool used = std::find(std::begin(StartedSlots), std::end(StartedSlots), ExcelSlot(i)) !=
                          std::end(StartedSlots);
        EXPECT_EQ(state.holders[i].IsEmpty(), !used) << "slot " << i;
    }
    EXPECT_TRUE(state.Slot(ExcelSlot::Application).Get("Visible").ToBool());

    // Addresses are lower case; i12 is row 12, column 9, as the written sheet shows below.
    EXPECT_TRUE(driver.cells.SetRangeValue(state, ui, "a1", "里程桩号"));
    EXPECT_TRUE(driver.cells.SetRangeValue(state, ui, "i12", "3000.000"));
    EXPECT_EQ(driver.cells.GetRangeText(state, ui, "a1"), "里程桩号");
    // An unset cell reads as empty text, with no message.
    EXPECT_EQ(driver.cells.GetRangeText(state, ui, "b1"), "");
    EXPECT_TRUE(Messages().isEmpty());

    SpreadsheetProgram::WritePendingWorkbooks();
    ASSERT_EQ(Files().size(), 1);
    const std::optional<SpreadsheetWorkbook> written = ReadXlsx(dir.filePath(Files()[0]));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->sheets[0].Text(12, 9), "3000.000");
}

// Rows read a block at a time give each cell's text across the blocks'
// edges, a row read again included; without a started program, nothing,
// and the driver's message once.
TEST_F(ExcelDriverTest, RowReaderGivesEveryCellAcrossItsBlocks)
{
    StartExcelWorkbook(driver, state, ui);
    const struct {
        int row;
        int column;
        const char* text;
    } cells[] = {{1, 1, "K0+000"}, {4096, 9, "直线"}, {4097, 1, "K81+920"}, {9000, 2, "3000.125"}};
    for (const auto& c : cells)
        ASSERT_TRUE(driver.cells.SetRangeValue(state, ui, QStringLiteral("%1%2").arg(QChar(u'a' + c.column - 1)).arg(c.row),
                                               QString::fromUtf8(c.text)));
    ExcelRowReader rows(driver.cells, state, ui, 9);
    // Row 1 is read again after later blocks, and row 9001 holds nothing; every cell not listed
    // must read empty.
    for (const int row : {1, 4096, 4097, 9000, 1, 9001})
        for (int column = 1; column <= 9; ++column) {
            const auto held = std::find_if(std::begin(cells), std::end(cells),
                                           [&](const auto& c) { return c.row == row && c.column == column; });
            EXPECT_EQ(rows.Text(row, column), held == std::end(cells) ? QString() : QString::fromUtf8(held->text))
                << row << " " << column;
        }
    EXPECT_TRUE(Messages().isEmpty());

    ExcelState none;
    // With an empty state, two reads give empty text but only one message.
    ExcelRowReader nothing(driver.cells, none, ui, 9);
    EXPECT_EQ(nothing.Text(1, 1), "");
    EXPECT_EQ(nothing.Text(1, 2), "");
    EXPECT_EQ(Messages(), QStringList{NoCells});
}

TEST_F(ExcelDriverTest, WithoutTheSpreadsheetProgramEveryStepSaysSoAndNothingIsWritten)
{
    // With the program unregistered, a start still counts itself and shows all six messages, one
    // per slot.
    SpreadsheetProgram::Unregister();
    StartExcelWorkbook(driver, state, ui);
    EXPECT_EQ(Messages(), (QStringList{NoExcel, NoWorkbooks, NoWorkbook, NoSheets, NoSheet, NoCells}));
    EXPECT_EQ(state.started, 1);

    EXPECT_FALSE(driver.cells.SetRangeValue(state, ui, "a1", "K0+000"));
    EXPECT_EQ(driver.cells.GetRangeText(state, ui, "a1"), "");
    // Each later cell call adds its own message after the six from the start.
    EXPECT_EQ(Messages().mid(6), (QStringList{NoCells, NoCells}));
    // A failed start leaves the application slot empty, so quitting changes nothing.
    driver.application.Quit(state);
    EXPECT_EQ(state.started, 1);

    SpreadsheetProgram::WritePendingWorkbooks();
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(WrittenStandinFiles().isEmpty());
}

// An application that lacks one property and logs what it is asked.
class PartialApplication : public AutomationServer {
public:
    // log_ is held by reference, so the test's list must outlive this server and every object it
    // hands out.
    PartialApplication(QString missing, QStringList& log) : missing_(std::move(missing)), log_(log) {}

    // Every property except the missing one returns a new PartialApplication sharing the log, so
    // the whole chain of getters lands in one list.
    AutomationVariant GetProperty(const QString& name, const AutomationArgs&) override
    {
        log_.append(name);
        if (name == missing_)
            return AutomationObject();
        return AutomationObject(std::make_shared<PartialApplication>(missing_, log_));
    }
    bool SetProperty(const QString& name, const AutomationArgs&, const AutomationVariant& value) override
    {
        log_.append(name + "=" + value.ToText());
        return true;
    }
    // Calls log their name with the first argument's text and return an empty value.
    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override
    {
        log_.append(name + "(" + (args.empty() ? QString() : args[0].ToText()) + ")");
        return {};
    }

private:
    QString missing_;
    QStringList& log_;
};

TEST_F(ExcelDriverTest, EachGetterReadsFromTheApplicationAndFailsOnItsOwn)
{
    const std::pair<QString, QString> cases[] = {
        {"Workbooks", NoWorkbooks}, {"ActiveWorkbook", NoWorkbook}, {"Sheets", NoSheets},
        {"Activesheet", NoSheet},   {"Cells", NoCells},
    };
    for (const auto& [missing, message] : cases) {
        QStringList log;
        AutomationRegistry::Register(SpreadsheetProgram::ProgId, "Partial", [&log, missing = missing] {
            return AutomationObject(std::make_shared<PartialApplication>(missing, log));
        });
        ExcelState fresh;
        ui.messages.clear();
        StartExcelWorkbook(driver, fresh, ui);
        EXPECT_EQ(Messages(), QStringList{message}) << missing.toStdString();
        // The driver's exact sequence, casing included; without Workbooks there is nothing to call
        // Add on, so Add(1) drops out.
        QStringList asked{"Visible=True", "Workbooks", "Add(1)", "ActiveWorkbook", "Sheets", "Activesheet", "Cells"};
        if (missing == "Workbooks")
            asked.removeOne("Add(1)");
        EXPECT_EQ(log, asked) << missing.toStdString();
    }
}

TEST_F(ExcelDriverTest, QuitReturnsTheStateToItsStartUpForm)
{
    driver.application.Quit(state);
    EXPECT_TRUE(IsStartUpForm(state));

    StartExcelWorkbook(driver, state, ui);
    driver.cells.SetRangeValue(state, ui, "a1", "K0+000");
    const AutomationObject application = state.Slot(ExcelSlot::Application);
    driver.application.Quit(state);
    EXPECT_TRUE(IsStartUpForm(state));
    // After the quit, the held application answers with errors.
    EXPECT_TRUE(application.Get("Visible").IsError());
    // A second quit on the start-up form changes nothing.
    driver.application.Quit(state);
    EXPECT_TRUE(IsStartUpForm(state));

    // Reading after the quit finds no application: one message, no text.
    EXPECT_EQ(driver.cells.GetRangeText(state, ui, "a1"), "");
    EXPECT_EQ(Messages(), QStringList{NoCells});
}

TEST_F(ExcelDriverTest, ASecondStartKeepsTheNewestInstanceAndQuitEndsOnlyThat)
{
    StartExcelWorkbook(driver, state, ui);
    const AutomationObject first = state.Slot(ExcelSlot::Application);
    driver.cells.SetRangeValue(state, ui, "a1", "first");
    // A second start replaces the slots with a new instance whose workbook has no a1 yet.
    StartExcelWorkbook(driver, state, ui);
    const AutomationObject second = state.Slot(ExcelSlot::Application);
    EXPECT_NE(first, second);
    EXPECT_EQ(driver.cells.GetRangeText(state, ui, "a1"), "");

    driver.application.Quit(state);
    // Quit reaches only the instance in the slots; the first one stays visible.
    EXPECT_TRUE(second.Get("Visible").IsError());
    EXPECT_TRUE(first.Get("Visible").ToBool());
    SpreadsheetProgram::WritePendingWorkbooks();
    EXPECT_EQ(Files().size(), 1);
}

TEST_F(ExcelDriverTest, ReleaseAllDropsTheReferencesWithoutQuitting)
{
    StartExcelWorkbook(driver, state, ui);
    const AutomationObject application = state.Slot(ExcelSlot::Application);
    state.ReleaseAll();
    EXPECT_TRUE(IsStartUpForm(state));
    // After ReleaseAll the test's copy holds the only reference, and the program is still running
    // and visible.
    EXPECT_EQ(application.RefCount(), 1);
    EXPECT_TRUE(application.Get("Visible").ToBool());
}

}  // namespace
