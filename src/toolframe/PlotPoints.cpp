// The one plot routine behind every tool canvas: fit the points with a 5 %
// margin, draw grid, polyline, circles, the window's labels and the north mark.
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/FigureProgress.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Dotted grid lines stand 15 px apart, counted from the bottom and left edges: a canvas 100 px
// tall gets 100 / 15 = 6 horizontal lines, at y = 85, 70, 55, 40, 25 and 10.
constexpr int GridSpacing = 15;
constexpr int SilverPen = 0xC0C0C0;
constexpr int BlackPen = 0;

// An empty list counts as finite.
bool AllFinite(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Each pass works from point-order copies while the lists themselves are sorted.
void SortedCopies(CanvasPlotState& s)
{
    // The copies keep point order while the lists are sorted, so front and back give the extremes;
    // MapFromCopies then overwrites the sorted lists by index, leaving them in point order again
    // after each pass.
    s.horizontalCopy = s.horizontalList;
    s.verticalCopy = s.verticalList;
    std::sort(s.horizontalList.begin(), s.horizontalList.end());
    std::sort(s.verticalList.begin(), s.verticalList.end());
}

// Writes f(copy_i) back into the working list by index, in point order.
void MapFromCopies(CanvasPlotState& s, const std::function<double(double)>& vertical,
                   const std::function<double(double)>& horizontal)
{
    // PlotPointsOn fills both lists with the same count, so one index serves both axes.
    for (size_t i = 0; i < s.verticalCopy.size(); ++i) {
        s.verticalList[i] = static_cast<float>(vertical(s.verticalCopy[i]));
        s.horizontalList[i] = static_cast<float>(horizontal(s.horizontalCopy[i]));
    }
}

bool ListsFinite(const CanvasPlotState& s)
{
    return AllFinite(s.horizontalList) && AllFinite(s.verticalList);
}

// Pass 1: divide by the largest signed ratio of the extremes to the margins.
bool PreScale(CanvasPlotState& s)
{
    // Worked case: vertical 0..1000 and horizontal 0..500 on a canvas with H = 200 and W = 400
    // give candidates 5.26, 1.32, 0 and 0; with k = 5.26 the vertical becomes 0..190 and the
    // horizontal 0..95.
    auto& f = s.fitScratch;
    const double W = s.canvasWidth;
    const double H = s.canvasHeight;
    SortedCopies(s);
    f.maxVertical = s.verticalList.back();
    f.maxHorizontal = s.horizontalList.back();
    f.candidates[0] = static_cast<float>(f.maxVertical / (0.95 * H));
    f.candidates[1] = static_cast<float>(f.maxHorizontal / (0.95 * W));
    f.candidates[2] = static_cast<float>(s.verticalList.front() / (0.05 * H));
    f.candidates[3] = static_cast<float>(s.horizontalList.front() / (0.05 * W));
    f.ratios.assign(std::begin(f.candidates), std::end(f.candidates));
    std::sort(f.ratios.begin(), f.ratios.end(), std::greater<float>());
    const double k = f.ratios.front();
    // k is zero when every extreme is zero, that is, every point at the origin. A false return
    // sends every point to the centre.
    if (k == 0 || !std::isfinite(k))
        return false;
    MapFromCopies(s, [k](double v) { return v / k; }, [k](double h) { return h / k; });
    return ListsFinite(s);
}

// Pass 2: move the bounding box's centre onto the canvas centre.
bool Centre(CanvasPlotState& s)
{
    auto& f = s.fitScratch;
    SortedCopies(s);
    // The two ends are added in double, so two large floats cannot overflow in the sum.
    f.midHorizontal = static_cast<float>((static_cast<double>(s.horizontalList.front()) + s.horizontalList.back()) / 2);
    f.midVertical = static_cast<float>((static_cast<double>(s.verticalList.front()) + s.verticalList.back()) / 2);
    // Continuing the case: the horizontal midpoint 47.5 against W / 2 = 200 shifts by -152.5,
    // giving 152.5..247.5; the vertical midpoint 95 against H / 2 = 100 gives 5..195.
    f.shiftHorizontal = static_cast<float>(static_cast<double>(f.midHorizontal) - s.zoomCentre.horizontal);
    f.shiftVertical = static_cast<float>(static_cast<double>(f.midVertical) - s.zoomCentre.vertical);
    const double shiftV = f.shiftVertical;
    const double shiftH = f.shiftHorizontal;
    MapFromCopies(s, [shiftV](double v) { return v - shiftV; }, [shiftH](double h) { return h - shiftH; });
    return ListsFinite(s);
}

// Pass 3: scale about the centre until the limiting axis reaches its margins.
bool Expand(CanvasPlotState& s)
{
    // Continuing the case about the centre (100, 200): the vertical ratios are 90 / 95 = 0.947 at
    // both ends, and the horizontal ones are 180 / 47.5 = 3.79. The smallest wins, so the vertical
    // spans 10..190 and the horizontal 155..245.
    auto& f = s.fitScratch;
    const double W = s.canvasWidth;
    const double H = s.canvasHeight;
    const double pV = s.zoomCentre.vertical;
    const double pH = s.zoomCentre.horizontal;
    SortedCopies(s);
    f.maxVertical = s.verticalList.back();
    f.maxHorizontal = s.horizontalList.back();
    f.marginTop = static_cast<float>(0.95 * H);
    f.marginRight = static_cast<float>(0.95 * W);
    f.marginBottom = static_cast<float>(0.05 * H);
    f.marginLeft = TruncateToInt(0.05 * W);
    // An axis without extent divides by zero: its ratio is unbounded and the
    // other axis sets the scale.
    auto ratio = [](double margin, double extreme) {
        return extreme == 0 ? INFINITY : static_cast<float>(margin / extreme);
    };
    f.candidates[0] = ratio(f.marginTop - pV, f.maxVertical - pV);
    f.candidates[1] = ratio(f.marginRight - pH, f.maxHorizontal - pH);
    f.candidates[2] = ratio(f.marginBottom - pV, s.verticalList.front() - pV);
    f.candidates[3] = ratio(f.marginLeft - pH, s.horizontalList.front() - pH);
    f.ratios.clear();
    // Absolute values are taken and the smallest is used, so that no axis passes its margins.
    for (float c : f.candidates)
        f.ratios.push_back(std::fabs(c));
    std::sort(f.ratios.begin(), f.ratios.end());
    const double k2 = f.ratios.front();
    // All four ratios are infinite only when every point already sits on the centre.
    if (!std::isfinite(k2))
        return false;
    MapFromCopies(s, [k2, pV](double v) { return (v - pV) * k2 + pV; },
                  [k2, pH](double h) { return (h - pH) * k2 + pH; });
    return ListsFinite(s);
}

// Coinciding points, a zero divisor or values beyond single precision: every
// point goes to the canvas centre.
void CentreAll(CanvasPlotState& s)
{
    std::fill(s.verticalList.begin(), s.verticalList.end(), s.zoomCentre.vertical);
    std::fill(s.horizontalList.begin(), s.horizontalList.end(), s.zoomCentre.horizontal);
}

void FitToCanvas(CanvasPlotState& s)
{
    // The zoom centre is reset on every plot, vertical first (H / 2), then horizontal (W / 2);
    // Centre and Expand both pivot on it.
    s.zoomCentre = {static_cast<float>(s.canvasHeight / 2.0), static_cast<float>(s.canvasWidth / 2.0)};
    // With no points there is nothing to fit, but the zoom centre is still set.
    if (s.horizontalList.empty())
        return;
    // The passes short-circuit in order, so each runs only on the previous one's result. A
    // non-finite input or any failed pass sends every point to the centre.
    if (!AllFinite(s.horizontalList) || !AllFinite(s.verticalList) || !PreScale(s) || !Centre(s) || !Expand(s))
        CentreAll(s);
}

}  // namespace

void TextAt(Canvas& canvas, ScreenPoint at, double dx, double dy, const QString& text)
{
    // The offset is added before the sum is converted to whole pixels.
    canvas.Text(TruncateToInt(at.x + dx), TruncateToInt(at.y + dy), text);
}

void LineBetween(Canvas& canvas, ScreenPoint from, ScreenPoint to)
{
    canvas.Line(TruncateToInt(from.x), TruncateToInt(from.y), TruncateToInt(to.x), TruncateToInt(to.y));
}

void PointCircle(Canvas& canvas, ScreenPoint at)
{
    // The circle is the 8 px box around the point, a radius of 4.
    canvas.Ellipse(TruncateToInt(at.x - 4), TruncateToInt(at.y - 4), TruncateToInt(at.x + 4),
                   TruncateToInt(at.y + 4));
}

void BackgroundGrid(Canvas& canvas, double width, double height)
{
    canvas.SetPenColour(SilverPen);
    canvas.SetPenStyle(PenStyle::Dotted);
    const int w = TruncateToInt(width);
    const int h = TruncateToInt(height);
    // Horizontal lines count upward from the bottom edge; vertical lines count rightward from the
    // left edge.
    for (int i = 1; i <= h / GridSpacing; ++i)
        canvas.Line(0, h - GridSpacing * i, w, h - GridSpacing * i);
    for (int i = 1; i <= w / GridSpacing; ++i)
        canvas.Line(GridSpacing * i, h, GridSpacing * i, 0);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColour(BlackPen);
}

std::vector<ScreenPoint> ScreenPoints(const CanvasPlotState& s)
{
    std::vector<ScreenPoint> points;
    // The vertical axis grows upward while screen y grows downward: a vertical of 190 on a 200 px
    // canvas is drawn at y = 10.
    const size_t n = std::min(s.horizontalList.size(), s.verticalList.size());
    for (size_t i = 0; i < n; ++i)
        points.push_back({s.horizontalList[i], static_cast<double>(s.canvasHeight) - s.verticalList[i]});
    return points;
}

void DrawFigure(ToolWindow& window, Canvas& canvas, const std::vector<ScreenPoint>& points, FigurePass pass)
{
    const CanvasMember& member = CanvasMemberOf(window.Kind());
    // A member that sets ownStakeLoop draws its own segments and circles in its labels routine.
    // Otherwise each consecutive pair is joined, and every point gets a circle, the last one after
    // the loop.
    if (!member.ownStakeLoop) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            LineBetween(canvas, points[i], points[i + 1]);
            PointCircle(canvas, points[i]);
        }
        if (!points.empty())
            PointCircle(canvas, points.back());
    }
    // A member may have no labels routine.
    if (member.labels)
        member.labels(window, canvas, points, pass);
}

void NorthMark(Canvas& canvas)
{
    canvas.Text(12, 12, QStringLiteral("北"));
}

void ToolWindow::PlotPoints(std::vector<float>& horizontal, std::vector<float>& vertical, int count)
{
    // A window without a canvas plots nothing.
    if (Canvas* canvas = CanvasControl())
        PlotPointsOn(*canvas, horizontal, vertical, count);
}

void ToolWindow::PlotPointsUnder(FigureProgress& progress, std::vector<float>& horizontal,
                                 std::vector<float>& vertical, int count)
{
    Canvas* canvas = CanvasControl();
    if (!canvas)
        return;
    // Drawing goes through ProgressCanvas, built on the canvas and the progress; a cancelled
    // progress leaves a half figure that is then forgotten.
    ProgressCanvas counted(*canvas, progress);
    PlotPointsOn(counted, horizontal, vertical, count);
    if (progress.Cancelled())
        ForgetFigure();
}

void ToolWindow::PlotPointsOn(Canvas& canvas, std::vector<float>& horizontal, std::vector<float>& vertical,
                              int count)
{
    const CanvasMember& member = CanvasMemberOf(kind_);
    CanvasPlotState& plot = state_.plot;
    // A member without clearsCanvas draws over what the canvas already shows.
    if (member.clearsCanvas)
        canvas.Clear();
    // A negative count reads as zero. A count of 10 with 8 horizontal values plots 8 points.
    const size_t n = std::min({static_cast<size_t>(std::max(count, 0)), horizontal.size(), vertical.size()});
    plot.horizontalList.assign(horizontal.begin(), horizontal.begin() + static_cast<std::ptrdiff_t>(n));
    plot.verticalList.assign(vertical.begin(), vertical.begin() + static_cast<std::ptrdiff_t>(n));
    // The canvas size is stored for the fit's margins and for the y flip in ScreenPoints.
    plot.canvasWidth = static_cast<float>(canvas.Width());
    plot.canvasHeight = static_cast<float>(canvas.Height());
    BackgroundGrid(canvas, plot.canvasWidth, plot.canvasHeight);
    FitToCanvas(plot);
    DrawFigure(*this, canvas, ScreenPoints(plot), FigurePass::Plot);
    // The copies are refreshed to the fitted positions, so that they match what was drawn.
    plot.horizontalCopy = plot.horizontalList;
    plot.verticalCopy = plot.verticalList;
    NorthMark(canvas);
    // A member with storesPicture keeps a bitmap of the whole canvas in lastPicture.
    if (member.storesPicture)
        plot.lastPicture = canvas.PictureBmp(canvas.Width(), canvas.Height());
}

// A figure cancelled half drawn: the canvas is cleared and the plot holds no
// points, so that labels and zooms find nothing to work on.
void ToolWindow::ForgetFigure()
{
    CanvasPlotState& plot = state_.plot;
    // The copies are cleared as well, so ScreenPoints and later passes find no points.
    for (std::vector<float>* list :
         {&plot.horizontalList, &plot.verticalList, &plot.horizontalCopy, &plot.verticalCopy})
        list->clear();
    plot.lastPicture.clear();
    if (Canvas* canvas = CanvasControl()) {
        canvas->Clear();
        canvas->Repaint();
    }
}
