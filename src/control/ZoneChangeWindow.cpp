/*
 * Converts between longitudes and Gauss-Krüger zones on a sheet of five blocks, each row holding
 * an input in column 1 and its result in column 2. Four blocks share one table-driven compute: a
 * ZoneBlock gives the rows, headers, formula, allowed range and decimals, and a ZoneButton gives
 * each button's caption, place, command name and handler. The constructor creates the buttons and
 * binds their commands, and OnCreated lays out headers, borders and button positions. The fifth
 * block strips the two zone digits from a national easting, subtracts the false easting and keeps
 * the prefix in program state.
 */
#include "control/ZoneChangeWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/ProgramState.h"

#include <QEvent>
#include <QPushButton>
#include <cmath>

namespace {

// lowest and highest bound the result, not the input; a result outside them writes outOfRange in
// place of the number.
struct ZoneBlock {
    int headerRow;
    int lastRow;
    const char* inputHeader;
    const char* resultHeader;
    double (*result)(double input);
    double lowest;
    double highest;
    const char* outOfRange;
    int decimals;
};

// Worked: longitude 117.5 gives floor(19.58) + 1 = 20, and zone 20's meridian is 6 * 20 - 3 = 117.
double Zone6Of(double longitude) { return std::floor(longitude / 6) + 1; }
double Zone6Meridian(double zone) { return 6 * zone - 3; }
// Worked: longitude 117.5 gives floor(119 / 3) = 39 with meridian 3 * 39 = 117; 118.6 gives
// floor(40.03) = 40 with meridian 120.
double Zone3Of(double longitude) { return std::floor((longitude + 1.5) / 3); }
double Zone3Meridian(double zone) { return 3 * zone; }

// Blocks 1-4; block 5 (national to natural easting) has its own handler.
const ZoneBlock Blocks[] = {
    {2, 5, "地面点的经度L", "欲求6度带号N6", Zone6Of, 1, 60, "带号超出1-60范围", 0},
    {6, 9, "已知6度带号", "欲求6度带经度L6", Zone6Meridian, 0, 360, "经度超出范围", 3},
    {10, 13, "地面点的经度L", "欲求3度带号N3", Zone3Of, 0, 120, "带号超出范围", 0},
    {14, 17, "已知3度带号N3", "欲求地面点的经度L", Zone3Meridian, 0, 360, "经度超出范围", 3},
};

struct ZoneButton {
    const char* caption;
    int left;
    int top;
    const char* command;
    void (ZoneChangeWindow::*handler)();
};

// "按钮1" ... "按钮5", one per block.
const ZoneButton Buttons[] = {
    {"经度转6度带号计算", 290, 54, "OnLongitudeToZone6Clicked", &ZoneChangeWindow::OnLongitudeToZone6Clicked},
    {"6度带号转中央子午线经度计算", 294, 130, "OnZone6ToMeridianClicked", &ZoneChangeWindow::OnZone6ToMeridianClicked},
    {"经度转3度带号计算", 294, 208, "OnLongitudeToZone3Clicked", &ZoneChangeWindow::OnLongitudeToZone3Clicked},
    {"3度带号转经度计算", 294, 282, "OnZone3ToMeridianClicked", &ZoneChangeWindow::OnZone3ToMeridianClicked},
    {"国家统一坐标转自然坐标计算", 420, 360, "OnNationalToNaturalClicked", &ZoneChangeWindow::OnNationalToNaturalClicked},
};

constexpr int NationalHeaderRow = 18;
constexpr double FalseEasting = 500000;

}  // namespace

ZoneChangeWindow::ZoneChangeWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::ZoneChange, state, ui, parent)
{
    // Entry i of Buttons becomes buttons_[i], named 按钮i+1; a click runs the command by name, which
    // reaches the handler bound to it just above.
    for (int i = 0; i < 5; ++i) {
        const ZoneButton& spec = Buttons[i];
        const QString command = QString::fromUtf8(spec.command);
        buttons_[i] = new QPushButton(QString::fromUtf8(spec.caption), Client());
        buttons_[i]->setObjectName(QStringLiteral("按钮%1").arg(i + 1));
        buttons_[i]->adjustSize();
        BindCommand(command, [this, handler = spec.handler] { (this->*handler)(); });
        connect(buttons_[i], &QPushButton::clicked, this, [this, command] { RunCommand(command); });
    }
    // Mouse moves without a pressed button reach the button only with tracking on.
    buttons_[4]->setMouseTracking(true);
    // The window filters the fifth button's events, so eventFilter can show the balloon tip on
    // each move.
    buttons_[4]->installEventFilter(this);
}

void ZoneChangeWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    WriteTitle(QStringLiteral("换带计算"), 10);
    grid.SetAlignment({1, 1, grid.RowCount(), 10}, 5);
    for (const ZoneBlock& block : Blocks) {
        grid.SetTextStyle({block.headerRow, 1, 1, 1}, 2);
        grid.SetText(block.headerRow, 1, QString::fromUtf8(block.inputHeader));
        grid.SetText(block.headerRow, 2, QString::fromUtf8(block.resultHeader));
    }
    grid.SetTextStyle({NationalHeaderRow, 1, 1, 1}, 2);
    grid.SetText(NationalHeaderRow, 1, QStringLiteral("国家统一坐标y"));
    grid.SetText(NationalHeaderRow, 2, QStringLiteral("自然坐标"));
    grid.SetText(NationalHeaderRow, 3, QStringLiteral("转成的N6带号"));
    grid.SetWordWrap({2, 1, 1, 7}, true);
    grid.AddBorders({2, 1, 30, 10});
    // Buttons take their fixed pixel positions from the table only after the common layout is
    // applied.
    for (int i = 0; i < 5; ++i)
        buttons_[i]->move(Buttons[i].left, Buttons[i].top);
}

void ZoneChangeWindow::OnLongitudeToZone6Clicked() { ComputeBlock(0); }
void ZoneChangeWindow::OnZone6ToMeridianClicked() { ComputeBlock(1); }
void ZoneChangeWindow::OnLongitudeToZone3Clicked() { ComputeBlock(2); }
void ZoneChangeWindow::OnZone3ToMeridianClicked() { ComputeBlock(3); }

void ZoneChangeWindow::ComputeBlock(int index)
{
    const ZoneBlock& block = Blocks[index];
    Sheet& grid = Grid();
    // Rows are read in order until the first empty, unreadable or zero input; since zero ends the
    // block, an input of exactly 0 is never converted.
    for (int r = block.headerRow + 1; r <= block.lastRow; ++r) {
        const std::optional<double> v = ParseNumberCell(r, 1, CellNeed::Optional);
        if (!v || std::fabs(*v) <= Tolerance)
            break;
        const double w = block.result(*v);
        // The check allows Tolerance on either side; in block 0 a longitude of 360 gives zone 61,
        // which writes the out-of-range text.
        const bool outside = w - block.highest > Tolerance || w - block.lowest < -Tolerance;
        // Zone numbers are written with 0 decimals and meridian longitudes with 3.
        grid.SetText(r, 2, outside ? QString::fromUtf8(block.outOfRange) : FixedText(w, block.decimals));
    }
}

// A national y: two zone digits, then the easting with its false easting,
// the whole one plain number.
std::optional<double> ZoneChangeWindow::NationalEasting(int row, const QString& text)
{
    const QString plain = PlainNumberText(text);
    const auto digit = [&plain](int i) { return plain[i] >= QLatin1Char('0') && plain[i] <= QLatin1Char('9'); };
    std::optional<double> y;
    // The whole text must read as a number and start with two digits before the rest is read; for
    // 20500123.456 the zone digits are 20 and the easting read is 500123.456.
    if (plain.size() > 2 && digit(0) && digit(1) && ReadNumberText(plain))
        y = ReadNumberText(plain.mid(2));
    // A text that is too short, lacks the two digits or does not read as a number gets the same
    // message.
    if (!y)
        WarnCell(UnreadableNumberMessage(row, 1));
    return y;
}

void ZoneChangeWindow::OnNationalToNaturalClicked()
{
    Sheet& grid = Grid();
    QString& prefix = State().zonePrefixText;
    // Stops at the first empty, unreadable or zero row, or at the first out-of-range result after
    // warning for it; later rows keep their earlier texts.
    for (int r = FirstNationalRow; r <= LastNationalRow; ++r) {
        const QString t = grid.Text(r, 1);
        if (t.trimmed().isEmpty())
            break;
        const std::optional<double> y = NationalEasting(r, t);
        if (!y || std::fabs(*y) <= Tolerance)
            break;
        // The natural easting is the national one less 500000: 500123.456 becomes 123.456, and a
        // point west of the meridian comes out negative.
        if (!ResultsInRange({*y - FalseEasting})) {
            WarnCell(RowResultsOutOfRangeMessage(r));
            break;
        }
        // Each converted row overwrites the shared prefix, so the last row's zone digits are the
        // ones left in program state.
        prefix = PlainNumberText(t).left(2);
        grid.SetText(r, 3, prefix);
        grid.SetText(r, 2, FixedText(*y - FalseEasting, 3));
    }
}

void ZoneChangeWindow::OnNationalToNaturalMouseMoved()
{
    UI().ShowBalloonTip(buttons_[4], QStringLiteral(" 注意：国家统一坐标Y必须以米为单位。"));
}

bool ZoneChangeWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on either way, so the button still gets its own handling.
    if (watched == buttons_[4] && event->type() == QEvent::MouseMove)
        OnNationalToNaturalMouseMoved();
    return ToolWindow::eventFilter(watched, event);
}
