// One wheel notch: scale the last figure by 1.06 or 0.94 about the pointer
// and redraw it from scratch; the zoomed positions become the saved ones.
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

namespace {
constexpr double ZoomNotch = 0.06;
}

// Rescales the saved figure about the pointer by one notch and redraws the whole canvas. The point
// lists are both read and overwritten, so each notch compounds on the last one.
void ToolWindow::OnCanvasWheel(int distance, QPoint mouse)
{
    Canvas* canvas = CanvasControl();
    if (!canvas)
        return;
    canvas->TakeFocus();
    CanvasPlotState& plot = state_.plot;
    const size_t n = plot.verticalList.size();
    // All four lists must share one non-zero length; otherwise the method returns before clearing,
    // and the canvas stays as it was.
    if (n == 0 || plot.verticalCopy.size() != n || plot.horizontalList.size() != n || plot.horizontalCopy.size() != n)
        return;
    const double W = plot.canvasWidth;
    const double H = plot.canvasHeight;
    // The vertical coordinate is flipped to H minus the pointer's y so that it grows upward; the
    // horizontal coordinate is the pointer's x.
    plot.zoomCentre = {static_cast<float>(H - mouse.y()), static_cast<float>(mouse.x())};
    canvas->ClearRect(0, 0, TruncateToInt(W), TruncateToInt(H));
    canvas->Rectangle(0, 0, TruncateToInt(W), TruncateToInt(H));
    BackgroundGrid(*canvas, W, H);

    if (distance > 0)
        plot.zoomStep = static_cast<float>(plot.zoomStep + ZoomNotch);
    else if (distance < 0)
        plot.zoomStep = static_cast<float>(plot.zoomStep - ZoomNotch);
    // Starting from 0, which this method restores after drawing, the factor is 1.06, 0.94, or 1
    // when distance is 0. For example, a point at 150 with the centre at 50 moves to 50 + 100 ×
    // 1.06 = 156.
    const double factor = static_cast<double>(plot.zoomStep) + 1;
    const double pV = plot.zoomCentre.vertical;
    const double pH = plot.zoomCentre.horizontal;
    for (size_t i = 0; i < n; ++i) {
        plot.verticalList[i] = static_cast<float>(pV + (plot.verticalCopy[i] - pV) * factor);
        plot.horizontalList[i] = static_cast<float>(pH + (plot.horizontalCopy[i] - pH) * factor);
    }
    plot.horizontalCopy = plot.horizontalList;
    plot.verticalCopy = plot.verticalList;
    DrawFigure(*this, *canvas, ScreenPoints(plot), FigurePass::Wheel);
    plot.zoomStep = 0;
    NorthMark(*canvas);
    if (CanvasMemberOf(kind_).directionNote)
        canvas->Text(canvas->Width() / 2, 12, QStringLiteral("曲线方向根据现场实际情况放样"));
    canvas->Repaint();
}
