#pragma once
// The canvas figure: what the canvas windows' members of the plot, the wheel
// zoom and the canvas commands do differently (data keyed by window), and the
// drawing helpers the tools' own figure commands share.

#include "toolframe/WindowKind.h"

#include <QString>
#include <vector>

class Canvas;
class ToolWindow;
class Ui;
struct CanvasPlotState;

// A plotted point on the screen, in real pixels before truncation.
struct ScreenPoint {
    double x = 0;
    double y = 0;
};

// The plot draws a window's figure; a wheel notch redraws it zoomed.
enum class FigurePass { Plot, Wheel };

// Writes a window's labels and figure extras at the final positions.
using FigureLabels = void (*)(ToolWindow& window, Canvas& canvas, const std::vector<ScreenPoint>& points,
                              FigurePass pass);

struct CanvasMember {
    bool clearsCanvas = false;       // the plot clears the canvas itself
    bool storesPicture = false;      // the plot keeps lastPicture
    bool ownStakeLoop = false;       // the labels draw segments and circles (none at the foot)
    bool directionNote = false;      // a wheel notch writes the field note
    bool printsKeptPicture = false;  // print uses lastPicture and plays the click
    int fullScreenHeightCut = 85;    // full-screen canvas height is H minus this
    bool hidesBeforeFullScreen = false;
    bool hidesExitButton = false;    // full screen also hides "退出窗口"
    FigureLabels labels = nullptr;
};

const CanvasMember& CanvasMemberOf(WindowKind kind);

// The labels of each canvas window (PlotLabels.cpp).
void ForwardCalcLabels(ToolWindow&, Canvas&, const std::vector<ScreenPoint>&, FigurePass);
void InverseCalcLabels(ToolWindow&, Canvas&, const std::vector<ScreenPoint>&, FigurePass);
void CircularCurveLabels(ToolWindow&, Canvas&, const std::vector<ScreenPoint>&, FigurePass);
void CompositeCurveLabels(ToolWindow&, Canvas&, const std::vector<ScreenPoint>&, FigurePass);
void ArbitraryCurveLabels(ToolWindow&, Canvas&, const std::vector<ScreenPoint>&, FigurePass);
void StraightSectionLabels(ToolWindow&, Canvas&, const std::vector<ScreenPoint>&, FigurePass);
void TraverseLabels(ToolWindow&, Canvas&, const std::vector<ScreenPoint>&, FigurePass);

// Drawing helpers shared by the plot, the wheel zoom and the labels.
void TextAt(Canvas& canvas, ScreenPoint at, double dx, double dy, const QString& text);
void LineBetween(Canvas& canvas, ScreenPoint from, ScreenPoint to);
void PointCircle(Canvas& canvas, ScreenPoint at);
// Dotted silver lines every 15 px from the bottom-left corner, then the solid black pen.
void BackgroundGrid(Canvas& canvas, double width, double height);

// Screen positions of the working lists: x = h, y = H - v.
std::vector<ScreenPoint> ScreenPoints(const CanvasPlotState& plot);
// Segments and circles (unless the window's labels draw them), then the labels.
void DrawFigure(ToolWindow& window, Canvas& canvas, const std::vector<ScreenPoint>& points, FigurePass pass);
// "北" at (12, 12).
void NorthMark(Canvas& canvas);

// The draw commands' warning when the grid holds no results yet.
void WarnNothingToDraw(Ui& ui);
// The label commands' warning when there is no figure to label.
void WarnNothingToLabel(Ui& ui);
// The print commands' warning when no printer can take the page.
void WarnNoPrinter(Ui& ui);
