/*
 * Wraps one drawing command's calls to the drawing-program driver. Every shape first passes
 * Counted, which lets it through when no progress is shown or while the progress goes on, and then
 * Added, which counts each entity taken once progress is shown. A cancel stops further shapes and
 * ZoomExtents, and the destructor deletes the counted entities. The free functions build stake
 * marks, north arrows and coordinate labels out of these calls.
 */
#include "toolframe/CadFigures.h"

#include "platform/Numbers.h"
#include "platform/Ui.h"
#include "toolframe/FigureProgress.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <exception>

CadSketch::CadSketch(ToolWindow& window) : window_(window), state_(window.State()), ui_(window.UI()) {}

CadSketch::~CadSketch()
{
    // Nothing is deleted while an exception unwinds, and entities added before ShowProgress are
    // never counted, so they stay.
    if (Cancelled() && added_ > 0 && std::uncaught_exceptions() == 0)
        state_.cadDriver.modelSpace.DeleteLast(ui_, added_);
}

void CadSketch::Connect()
{
    CadDriver& driver = state_.cadDriver;
    state_.cadObjectSlots.application = driver.application.ConnectOrStart(ui_, std::nullopt, true, true);
    driver.modelSpace.GetModelSpace(ui_);
}

bool CadSketch::Reachable()
{
    return !state_.cadDriver.modelSpace.GetModelSpace(ui_).IsEmpty();
}

void CadSketch::Line(const CadPoint& from, const CadPoint& to)
{
    if (!Counted())
        return;
    Added(state_.cadDriver.modelSpace.AddLine(ui_, from, to));
}

void CadSketch::Circle(const CadPoint& centre, double radius)
{
    if (!Counted())
        return;
    Added(state_.cadDriver.modelSpace.AddCircle(ui_, CadPointVariant(centre), radius));
}

void CadSketch::Arc(const CadPoint& centre, double radius, double startDegrees, double endDegrees)
{
    if (!Counted())
        return;
    // The driver takes radians, so 90 degrees becomes Pi / 2.
    Added(state_.cadDriver.modelSpace.AddArc(ui_, centre, radius, startDegrees * Pi / 180, endDegrees * Pi / 180));
}

void CadSketch::Polyline(const std::vector<CadPoint>& points)
{
    if (!Counted())
        return;
    Added(state_.cadDriver.modelSpace.AddPolyline(ui_, points));
}

void CadSketch::Text(const QString& text, const CadPoint& at)
{
    Text(text, at, TextHeight());
}

void CadSketch::Text(const QString& text, const CadPoint& at, double height)
{
    if (!Counted())
        return;
    Added(state_.cadDriver.modelSpace.AddText(ui_, text, at, height));
}

void CadSketch::ZoomExtents()
{
    if (Cancelled())
        return;
    state_.cadDriver.application.ZoomExtents();
}

FigureProgress& CadSketch::ShowProgress(const QString& text, int total)
{
    progress_ = std::make_unique<FigureProgress>(window_, text, total);
    return *progress_;
}

bool CadSketch::Cancelled() const
{
    // Without a progress there is nothing to cancel, so a sketch that never showed one is never
    // cancelled.
    return progress_ && progress_->Cancelled();
}

bool CadSketch::Counted()
{
    // Each shape asks the progress whether to go on; false skips the shape.
    return !progress_ || progress_->Continue();
}

// The entity itself is a temporary: it is released at once.
void CadSketch::Added(const AutomationObject& entity)
{
    // An empty object means the program took nothing, so it is not counted and a cancel does not
    // try to delete it.
    if (progress_ && !entity.IsEmpty())
        ++added_;
}

double CadSketch::TextHeight() const
{
    return state_.DrawingTextHeight;
}

void NorthText(CadSketch& cad, const CadPoint& at, double height)
{
    cad.Text(QStringLiteral("北"), {at.x - 5, at.y + 2, 0}, height);
}

void NorthArrow(CadSketch& cad, const CadPoint& at)
{
    const double x = at.x;
    const double y = at.y;
    cad.Polyline({{x - 7, y + 2, 0}, {x - 7, y + 7, 0}, {x - 8, y + 5, 0}, {x - 7, y + 7, 0}, {x - 6, y + 5, 0}});
}

void TextBeside(CadSketch& cad, const CadPoint& at, const QString& text)
{
    cad.Text(text, {at.x + 0.4, at.y + 0.4, 0});
}

void StakeTexts(CadSketch& cad, int k, int n, const CadPoint& at, const QString& text, const StakeLineTexts& style)
{
    // k counts from 1; with n == 1 both this branch and the last-stake branch run.
    if (k == 1) {
        NorthText(cad, at, style.northHeightFactor * cad.TextHeight());
        TextBeside(cad, at, style.startPrefix + text);
        NorthArrow(cad, at);
    } else if (k < n) {
        TextBeside(cad, at, text);
    }
    if (k == n)
        TextBeside(cad, at, style.endPrefix + text);
}

void StakeChain(CadSketch& cad, const std::vector<CadPoint>& points)
{
    for (size_t k = 0; k < points.size(); ++k) {
        cad.Circle(points[k], StakeCircleRadius);
        // The last point gets a circle but no line, so n points give n circles and n - 1 lines.
        if (k + 1 < points.size())
            cad.Line(points[k], points[k + 1]);
    }
}

void CoordinateTexts(CadSketch& cad, const CadPoint& at)
{
    // X is labelled with at.y and Y with at.x, the surveying order of north before east.
    cad.Text(QStringLiteral("X=") + GeneralText(at.y), {at.x + 0.4, at.y - 1, 0});
    cad.Text(QStringLiteral("Y=") + GeneralText(at.x), {at.x + 0.4, at.y - 2.4, 0});
}

void WarnComputeFirst(Ui& ui)
{
    ui.Message(QStringLiteral("请先计算"), MessageCode::Ok, QStringLiteral("提示"));
}
