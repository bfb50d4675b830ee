#include "control/CoordinateConversionWindow.h"

#include "control/DataRows.h"
#include "platform/Numbers.h"
#include "platform/Pictures.h"
#include "platform/Sheet.h"
#include "toolframe/FigureLayout.h"
#include "toolframe/InputReader.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

namespace {

const QString SitePointX = QStringLiteral("厂区A点坐标Xa");
const QString SitePointY = QStringLiteral("厂区A点坐标Ya");
const QString SurveyPointX = QStringLiteral("A点大地坐标X");
const QString SurveyPointY = QStringLiteral("A点大地坐标Y");

// One conversion: a point in one system to the other, by the row's origin
// (a, b) and the azimuth theta of the site X axis.
struct Point {
    double x;
    double y;
};
using Conversion = Point (*)(Point from, double a, double b, double theta);

Point SiteToSurvey(Point site, double a, double b, double theta)
{
    return {a + site.x * std::cos(theta) - site.y * std::sin(theta),
            b + site.y * std::cos(theta) + site.x * std::sin(theta)};
}

Point SurveyToSite(Point survey, double a, double b, double theta)
{
    return {(survey.x - a) * std::cos(theta) + (survey.y - b) * std::sin(theta),
            (survey.y - b) * std::cos(theta) - (survey.x - a) * std::sin(theta)};
}

// The row's rotation in decimal degrees: a plain number as it stands, a text
// with angle marks as degrees, minutes and seconds; an empty cell is no
// rotation at all.
double RotationAngle(CoordinateConversionWindow& window, InputReader& in, int row)
{
    return HasDmsMark(window.Grid().Text(row, 5)) ? in.Angle(row, 5) : in.OptionalNumber(row, 5);
}

// A run ends at the first row without input, or at a cell it cannot read;
// results an earlier run left from there down are cleared.
void ConvertRows(CoordinateConversionWindow& window, int firstRow, int lastRow, Conversion convert)
{
    Sheet& grid = window.Grid();
    int r = firstRow;
    for (; r <= lastRow && !InputRowEmpty(grid, r, 5); ++r) {
        InputReader in(window);
        const Point from{in.Number(r, 1), in.Number(r, 2)};
        const double a = in.Number(r, 3), b = in.Number(r, 4), alpha = RotationAngle(window, in, r);
        if (!in.Ok())
            break;
        const Point to = convert(from, a, b, alpha * Pi / 180);
        if (!ResultsInRange({to.x, to.y})) {
            window.WarnCell(RowResultsOutOfRangeMessage(r));
            break;
        }
        grid.SetText(r, 6, FixedText(to.x, 3));
        grid.SetText(r, 7, FixedText(to.y, 3));
    }
    ClearResultRows(grid, r, lastRow, 6, 7);
}

}  // namespace

CoordinateConversionWindow::CoordinateConversionWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::CoordinateConversion, state, ui, parent)
{
    figure_ = new QLabel(Client());
    figure_->setObjectName(QStringLiteral("图片框1"));
    figure_->setPixmap(QPixmap::fromImage(ReadPicture(QStringLiteral(":/pictures/figures/CoordinateConversionFigure.png"), "PNG")));
    siteToSurvey_ = new QPushButton(QStringLiteral("厂区转大地坐标计算"), Client());
    siteToSurvey_->setObjectName(QStringLiteral("按钮1"));
    surveyToSite_ = new QPushButton(QStringLiteral("大地转厂区坐标计算"), Client());
    surveyToSite_->setObjectName(QStringLiteral("按钮2"));
    siteToSurvey_->adjustSize();
    surveyToSite_->adjustSize();

    BindCommand("OnSiteToGeodeticClicked", [this] { OnSiteToGeodeticClicked(); });
    BindCommand("OnGeodeticToSiteClicked", [this] { OnGeodeticToSiteClicked(); });
    connect(siteToSurvey_, &QPushButton::clicked, this, [this] { RunCommand("OnSiteToGeodeticClicked"); });
    connect(surveyToSite_, &QPushButton::clicked, this, [this] { RunCommand("OnGeodeticToSiteClicked"); });
}

void CoordinateConversionWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    const int screenWidth = UI().ScreenSize().width();

    WriteTitle(QStringLiteral("建筑坐标系转换成大地坐标系"), 10);
    grid.SetAlignment({1, 1, rows, 10}, 4);
    grid.SetTextStyle({2, 1, 1, 5}, 2);
    grid.SetFontSize({2, 1, 1, 6}, 44);
    const QString siteHeaders[] = {SitePointX, SitePointY, QStringLiteral("原点坐标a"), QStringLiteral("原点坐标b"),
                                   QStringLiteral("原点方位角α"), SurveyPointX, SurveyPointY};
    for (int c = 1; c <= 7; ++c)
        grid.SetText(2, c, siteHeaders[c - 1]);
    // The figure lies over the grid, but never over the result columns.
    SheetView& view = *GridView();
    ShowFigure(*figure_, FitFigure({screenWidth - 420, 80, FigureWidth, FigureHeight},
                                   GridColumnRight(view, 7) + FigureGap, GridCellsRight(view)));
    grid.SetWordWrap({2, 1, 1, 7}, true);
    grid.AddBorders({2, 1, 30, 10});
    siteToSurvey_->move(80, 300);
    surveyToSite_->move(80, 650);

    // The second table's title keeps its own blanks, so it is not spaced here.
    grid.Merge({17, 1, 1, 10});
    grid.SetText(17, 1, QStringLiteral(" 大 地 坐 标 系 转 换 成 建 筑 坐 标 系  "));
    grid.SetFontSize({17, 1, 1, 1}, 70);
    grid.SetFontSize({18, 1, 1, 6}, 44);
    grid.SetRowHeight(17, 100);
    grid.SetTextStyle({17, 1, 1, 1}, 1);
    const QString surveyHeaders[] = {SurveyPointX, SurveyPointY, QStringLiteral("原点坐标a"), QStringLiteral("原点坐标b"),
                                     QStringLiteral("原点方位角α"), SitePointX, SitePointY};
    for (int c : {6, 7, 3, 4, 5, 1, 2})
        grid.SetText(18, c, surveyHeaders[c - 1]);
    grid.SetTextStyle({18, 1, 1, 5}, 2);
}

void CoordinateConversionWindow::OnSiteToGeodeticClicked()
{
    ConvertRows(*this, FirstSiteRow, LastSiteRow, SiteToSurvey);
}

void CoordinateConversionWindow::OnGeodeticToSiteClicked()
{
    ConvertRows(*this, FirstSurveyRow, LastSurveyRow, SurveyToSite);
}
