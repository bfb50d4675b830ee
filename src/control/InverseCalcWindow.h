#pragma once
#include "toolframe/ToolWindow.h"

// Azimuth and distance from a known point A to a known point B, row by row.
class InverseCalcWindow : public ToolWindow {
    Q_OBJECT
public:
    InverseCalcWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnComputeClicked();
    void OnDrawClicked();
    void OnLabelCoordinatesClicked();
    void OnExternalCadSelected();

    static constexpr int FirstDataRow = 3;
    static constexpr int LastDataRow = 52;

private:
    // The azimuth brought into [0°, 360°), as DmsText.
    QString AzimuthText(double azimuth);
    void BindFigureCommands();   // ForwardInverseFigure.cpp
    void BindCadCommands();      // ForwardInverseCad.cpp
};
