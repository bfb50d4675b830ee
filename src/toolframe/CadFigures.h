#pragma once
// What the tools' drawing-program commands share: one drawing run through the
// driver, each entity released as soon as it is added, and the marks that
// several tools draw alike.

#include "drivers/CadDriver.h"

#include <QString>
#include <memory>
#include <vector>

class FigureProgress;
class ToolWindow;
class Ui;
struct ProgramState;

// The radius of a stake circle in every tool's drawing.
constexpr double StakeCircleRadius = 0.5;

// The driver calls of one command, as the tools make them: no version, no
// document and no model space given, so every call resolves them anew.
class CadSketch {
public:
    explicit CadSketch(ToolWindow& window);
    // A cancelled sketch takes back what it added.
    ~CadSketch();
    CadSketch(const CadSketch&) = delete;
    CadSketch& operator=(const CadSketch&) = delete;

    // Connects to or starts the drawing program into slot 0 and makes sure
    // its model space can be reached.
    void Connect();
    // Whether the drawing program's model space can be reached without
    // starting it; when not, the driver has said so once.
    bool Reachable();
    void Line(const CadPoint& from, const CadPoint& to);
    void Circle(const CadPoint& centre, double radius);
    // Angles in degrees, counter-clockwise from the x axis.
    void Arc(const CadPoint& centre, double radius, double startDegrees, double endDegrees);
    void Polyline(const std::vector<CadPoint>& points);
    // At DrawingTextHeight, or at the height given.
    void Text(const QString& text, const CadPoint& at);
    void Text(const QString& text, const CadPoint& at, double height);
    // Writes the drawing; nothing once cancelled.
    void ZoomExtents();

    double TextHeight() const;

    // Starts a long drawing's progress, of which each entity added is a
    // unit; once the user cancels, the entities this sketch added are
    // deleted again, nothing more is added and nothing is written.
    FigureProgress& ShowProgress(const QString& text, int total);
    bool Cancelled() const;

private:
    bool Counted();
    // Notes an entity the drawing program took.
    void Added(const AutomationObject& entity);

    ToolWindow& window_;
    ProgramState& state_;
    Ui& ui_;
    std::unique_ptr<FigureProgress> progress_;
    int added_ = 0;
};

// "北" at (x - 5, y + 2).
void NorthText(CadSketch& cad, const CadPoint& at, double height);
// A shaft of 5 pointing north from (x - 7, y + 2), with a two-sided head.
void NorthArrow(CadSketch& cad, const CadPoint& at);
// A text at (x + 0.4, y + 0.4).
void TextBeside(CadSketch& cad, const CadPoint& at, const QString& text);

// How a line of stakes names its first and last stake.
struct StakeLineTexts {
    QString startPrefix;
    QString endPrefix;
    double northHeightFactor = 1;  // "北" at this many times the text height
};
// The texts of stake k of n (from 1): at the first "北", its prefixed text
// and the north arrow; between, the plain text; at the last, its prefixed
// text (a single stake gets both).
void StakeTexts(CadSketch& cad, int k, int n, const CadPoint& at, const QString& text, const StakeLineTexts& style);
// A stake circle at every point, each joined to the next by a line.
void StakeChain(CadSketch& cad, const std::vector<CadPoint>& points);
// "X=" north at (x + 0.4, y - 1) and "Y=" east at (x + 0.4, y - 2.4).
void CoordinateTexts(CadSketch& cad, const CadPoint& at);

// A drawing that needs the values of a compute made since start-up.
void WarnComputeFirst(Ui& ui);
