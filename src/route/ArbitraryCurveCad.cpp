// The alignment table in the drawing program: one polyline through every
// gathered centre stake, the stakes' circles and chainages, and their
// coordinates on request.
#include "route/ArbitraryCurveWindow.h"

#include "platform/Sheet.h"
#include "route/ArbitraryCurveRows.h"
#include "toolframe/CadFigures.h"
#include "toolframe/CanvasFigure.h"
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
    CadSketch cad(*this);
    cad.Connect();
    cad.Polyline(points);
    const int n = static_cast<int>(points.size());
    for (int i = 1; i <= n; ++i) {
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
    cad.Connect();
    for (const CadPoint& p : points)
        CoordinateTexts(cad, p);
    cad.ZoomExtents();
}
