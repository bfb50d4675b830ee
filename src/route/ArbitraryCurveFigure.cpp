// The alignment table's canvas figure: every gathered centre stake, east to
// the right and north up, labelled with its chainage; coordinates on request.
#include "route/ArbitraryCurveWindow.h"

#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ArbitraryCurveRows.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/FigureProgress.h"
#include "toolframe/ProgramState.h"

namespace {
// A stake's segment, its circle and its chainage.
constexpr int DrawUnitsPerStake = 3;
// Its two coordinate texts.
constexpr int LabelUnitsPerStake = 2;
}  // namespace

void ArbitraryCurveWindow::BindFigureCommands()
{
    BindCommand("OnDrawClicked", [this] { OnDrawClicked(); });
    BindCommand("OnLabelCoordinatesClicked", [this] { OnLabelCoordinatesClicked(); });
}

void ArbitraryCurveWindow::OnDrawClicked()
{
    std::optional<GatheredStakes> gathered = StakesToDraw(Grid());
    if (!gathered) {
        WarnNothingToDraw(UI());
        return;
    }
    ArbitraryCurveResultList& results = State().arbitraryCurveResults;
    results.points = std::move(gathered->points);
    results.chainageTexts = std::move(gathered->chainageTexts);
    UI().PlaySound(Sound::Click);
    const int n = static_cast<int>(results.points.size());
    FigureProgress progress(*this, QStringLiteral("正在画图…"), n * DrawUnitsPerStake);
    CanvasControl()->Clear();
    CanvasPlotState& plot = State().plot;
    plot.inputHorizontal.clear();
    plot.inputVertical.clear();
    for (const ArbitraryCurvePoint& p : results.points) {
        plot.inputHorizontal.push_back(static_cast<float>(p.east));
        plot.inputVertical.push_back(static_cast<float>(p.north));
    }
    PlotPointsUnder(progress, plot.inputHorizontal, plot.inputVertical, n);
}

// The last plot may be another window's figure with more points than the
// gathered list: only the points both lists hold are labelled.
void ArbitraryCurveWindow::OnLabelCoordinatesClicked()
{
    if (!HasResultRow(Grid())) {
        WarnNothingToLabel(UI());
        return;
    }
    const CanvasPlotState& plot = State().plot;
    const std::vector<ArbitraryCurvePoint>& points = State().arbitraryCurveResults.points;
    const size_t n = std::min({plot.horizontalCopy.size(), plot.verticalCopy.size(), points.size()});
    FigureProgress progress(*this, QStringLiteral("正在标注坐标…"), static_cast<int>(n) * LabelUnitsPerStake);
    ProgressCanvas canvas(*CanvasControl(), progress);
    const double height = canvas.Height();
    for (size_t i = 0; i < n && !progress.Cancelled(); ++i) {
        const ScreenPoint at{plot.horizontalCopy[i], height - plot.verticalCopy[i]};
        TextAt(canvas, at, 5, 3, QStringLiteral("X=") + GeneralText(points[i].north));
        TextAt(canvas, at, 5, 16, QStringLiteral("Y=") + GeneralText(points[i].east));
    }
    if (progress.Cancelled())
        ForgetFigure();
}
