#include "toolframe/FigureProgress.h"

#include "toolframe/ToolWindow.h"

#include <algorithm>
#include <exception>

namespace {
// Units between two steps of the progress: a step costs far more than a line.
constexpr int PerStep = 4096;
}  // namespace

FigureProgress::FigureProgress(ToolWindow& window, const QString& text, int total)
    : progress_(window.UI().StartProgress(&window, text, std::max(total, 1))),
      steps_(*progress_, PerStep),
      total_(std::max(total, 1))
{
}

FigureProgress::~FigureProgress()
{
    // Not while a failure (out of memory) unwinds the command: the step
    // lets events through and may allocate.
    if (!Cancelled() && std::uncaught_exceptions() == 0)
        progress_->Step(total_);
}

bool FigureProgress::Continue()
{
    // A figure may draw a few more things than it counted on (the background
    // grid), or fewer (a command's own last steps are counted on its total).
    done_ = std::min(done_ + 1, total_);
    return steps_.Continue(done_);
}

void ProgressCanvas::Line(int x1, int y1, int x2, int y2)
{
    if (progress_.Continue())
        canvas_.Line(x1, y1, x2, y2);
}

void ProgressCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (progress_.Continue())
        canvas_.Ellipse(x1, y1, x2, y2);
}

void ProgressCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (progress_.Continue())
        canvas_.Rectangle(x1, y1, x2, y2);
}

void ProgressCanvas::Text(int x, int y, const QString& text)
{
    if (progress_.Continue())
        canvas_.Text(x, y, text);
}
