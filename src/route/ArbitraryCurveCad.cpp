// The alignment table in the drawing program: one polyline through every
// gathered centre stake, the stakes' circles and chainages, and their
// coordinates on request.
#include "route/ArbitraryCurveWindow.h"

#include "platform/Sheet.h"
#include "route/ArbitraryCurveRows.h"
#include "toolframe/CadFigures.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/FigureProgress.h"
#include "toolframe/ProgramState.h"

namespace {

// Drawing x is the easting, drawing y the northing.
std::vector<CadPoint> CadPointsOf(const std::vector<ArbitraryCurvePoint>& points)
{
    std::vector<CadPoint> cadPoints;
    for (const ArbitraryCurvePoint& p : points)
        cadPoints.push_back({p.east, p.north, 0});
    return cadPoints;
}

// "北" stands four times as high as the other texts.
const StakeLineTexts AlignmentStakeTexts{QStringLiteral("起点处： "), QStringLiteral("终点处： "), 4};

// A stake's circle and its chainage (the polyline is one more unit).
constexpr int DrawingUnitsPerStake = 2;
// Its two coordinate texts.
constexpr int LabelUnitsPerStake = 2;

}  // namespace

void ArbitraryCurveWindow::BindCadCommands()
{
    BindCommand("OnExternalCadSelected", [this] { OnExternalCadSelected(); });
    BindCommand("OnCadLabelCoordinatesSelected", [this] { OnCadLabelCoordinatesSelected(); });
}

void ArbitraryCurveWindow::OnExternalCadSelected()
{
    std::optional<GatheredStakes> gathered = StakesToDraw(Grid());
    if (!gathered) {
        WarnNothingToDraw(UI());
        return;
    }
    UI().PlaySound(Sound::Click);
    const std::vector<CadPoint> points = CadPointsOf(gathered->points);
    QStringList& texts = State().arbitraryCurveResults.chainageTexts;
    texts = std::move(gathered->chainageTexts);
    const int n = static_cast<int>(points.size());
    CadSketch cad(*this);
    const FigureProgress& progress =
        cad.ShowProgress(QStringLiteral("正在输出到CAD…"), 1 + n * DrawingUnitsPerStake);
    cad.Connect();
    cad.Polyline(points);
    for (int i = 1; i <= n && !progress.Cancelled(); ++i) {
        cad.Connect();
        cad.Circle(points[i - 1], StakeCircleRadius);
        StakeTexts(cad, i, n, points[i - 1], texts[i - 1], AlignmentStakeTexts);
    }
    cad.ZoomExtents();
}

void ArbitraryCurveWindow::OnCadLabelCoordinatesSelected()
{
    const std::optional<GatheredStakes> gathered = StakesToDraw(Grid());
    if (!gathered) {
        WarnNothingToLabel(UI());
        return;
    }
    UI().PlaySound(Sound::Click);
    const std::vector<CadPoint> points = CadPointsOf(gathered->points);
    CadSketch cad(*this);
    const FigureProgress& progress =
        cad.ShowProgress(QStringLiteral("正在标注坐标…"), static_cast<int>(points.size()) * LabelUnitsPerStake);
    cad.Connect();
    for (size_t i = 0; i < points.size() && !progress.Cancelled(); ++i)
        CoordinateTexts(cad, points[i]);
    cad.ZoomExtents();
}
