#pragma once
#include "toolframe/ToolWindow.h"

// Coordinates of B from a known point A, the distance S and the azimuth A->B.
class ForwardCalcWindow : public ToolWindow {
    Q_OBJECT
public:
    ForwardCalcWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnComputeClicked();
    void OnDrawClicked();
    void OnLabelCoordinatesClicked();
    void OnExternalCadSelected();

    static constexpr int FirstDataRow = 3;
    static constexpr int LastDataRow = 52;

private:
    void BindFigureCommands();   // ForwardInverseFigure.cpp
    void BindCadCommands();      // ForwardInverseCad.cpp
};
