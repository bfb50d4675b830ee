#pragma once
#include "toolframe/ToolWindow.h"

// Deflection-angle setting-out tables for the first half of a symmetric
// composite curve: the entry transition from ZH to HY, then the circular arc
// from HY to the midpoint QZ, with the orientation note for the instrument at HY.
class CompositeCurveWindow : public ToolWindow {
    Q_OBJECT
public:
    CompositeCurveWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnComputeClicked();
    void OnDrawClicked();
    void OnLabelCoordinatesClicked();
    void OnExternalCadSelected();
    // Direction of the vector from (x1, y1) to (x2, y2), degrees counter-clockwise from +x.
    static float DirectionAngle(float x1, float y1, float x2, float y2);
    void OnReverseDeflectionSelected();

    // The number of the first whole multiple of the interval beyond the start
    // (a start on a multiple excluded): 1000, 20 gives 51.
    static int FirstWholeStakeNumber(float start, float interval);
    // The rows the figures read back: ZH ... HY, and the whole arc stakes with QZ.
    static int TransitionRowCount(const Sheet& grid);
    static int ArcRowCount(const Sheet& grid);

    static constexpr int FirstTableRow = 5;

private:
    void BindFigureCommands();   // CompositeCurveFigure.cpp
    void BindCadCommands();      // CompositeCurveCad.cpp
    struct Input;
    // Both computes: forward deflections, or 360° minus them.
    void ComputeTables(bool reverse);
    void WriteHeaders();
    // The transition rows ZH ... HY.
    void WriteTransitionTable(const Input& in, bool reverse);
    // The arc rows HY ... QZ; false when the midpoint lies before HY.
    bool WriteArcTable(const Input& in, bool reverse);
    void WriteNote(const Input& in, int& noteRow);
    QString DeflectionText(double degrees, bool reverse);
};
