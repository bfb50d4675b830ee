#pragma once
#include "toolframe/ToolWindow.h"

struct QuadrantAzimuth;

// Adjustment of a connecting traverse A-B ... C-D by the approximate method.
class TraverseAdjustmentWindow : public ToolWindow {
    Q_OBJECT
public:
    TraverseAdjustmentWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnComputeClicked();
    void OnDrawClicked();
    void OnLabelCoordinatesClicked();
    void OnExternalCadSelected();

    static constexpr int FirstStationRow = 8;        // B's row
    static constexpr int LastTemplateAngleRow = 50;

private:
    void BindFigureCommands();   // TraverseFigure.cpp
    void BindCadCommands();      // TraverseCad.cpp
    bool KnownDirectionsDefined();
    void WriteResultHeaders();
    QuadrantAzimuth KnownDirectionOf(int fromRow, int toRow);
    void WriteKnownAzimuth(int row, int fromRow, int toRow);
    bool ReadObservedAngles(std::vector<double>& angles);
    void ClearEarlierResults(int n);
    void ComputeLegs(int n, double startAzimuth, double correction);
    void WriteAdjustedCoordinates(int n, double totalLength, double& wx, double& wy);
    void WriteVerdicts(int n, double misclosure, double k);
    void WriteStationNames(int n);
    double Angle(int row, int col);
    QString AngleText(double angle);
    void Warn(const QString& text);
};
