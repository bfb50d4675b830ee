#pragma once
#include "toolframe/ToolWindow.h"

// The deflection-angle setting-out table of a simple circular curve: per
// stake its chainage, the chord from the start point and the forward and
// reverse deflections, with the midpoint row and, when needed, the end row.
class CircularCurveDeflectionWindow : public ToolWindow {
    Q_OBJECT
public:
    CircularCurveDeflectionWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnComputeClicked();
    void OnDrawClicked();
    void OnLabelCoordinatesClicked();
    void OnExternalCadSelected();

    static constexpr int FirstTableRow = 4;

private:
    void BindFigureCommands();   // CircularCurveFigure.cpp
    void BindCadCommands();      // CircularCurveCad.cpp
    // Clears the table from row 3 down and writes its headers.
    void ClearTable();
    // One table row: chainage text, chord and forward deflection in degrees.
    void WriteRow(int row, const QString& chainageText, double chord, double deflection);
};
