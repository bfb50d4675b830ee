#pragma once
#include "toolframe/ToolWindow.h"

// Centre and side stakes along a straight section from a start point, its
// azimuth, the start chainage, the stake interval and the number of intervals.
class StraightSectionWindow : public ToolWindow {
    Q_OBJECT
public:
    StraightSectionWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnComputeClicked();
    void OnDrawClicked();
    void OnLabelCoordinatesClicked();
    void OnExternalCadSelected();
    void OnCadLabelCoordinatesSelected();
    void OnExportToExcelSelected();

    static constexpr int InputRow = 3;
    static constexpr int FirstStakeRow = 5;

private:
    void BindFigureCommands();   // StraightSectionFigure.cpp
    void BindCadCommands();      // StraightSectionCad.cpp
    void BindExcelCommands();
};
