#pragma once
#include "toolframe/ToolWindow.h"

#include <vector>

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

    // A known point as the compute read it.
    struct KnownPosition {
        double x = 0;
        double y = 0;
    };

private:
    void BindFigureCommands();   // TraverseFigure.cpp
    void BindCadCommands();      // TraverseCad.cpp
    // The known points A, B, C and D into known_; false after a cell's message.
    bool ReadKnownPoints();
    bool KnownDirectionsDefined();
    void WriteResultHeaders();
    QuadrantAzimuth KnownDirectionOf(int fromRow, int toRow);
    void WriteKnownAzimuth(int row, int fromRow, int toRow);
    bool ReadObservedAngles(std::vector<double>& angles);
    // The lengths of the n - 1 legs.
    bool ReadLegLengths(int n, std::vector<double>& lengths);
    void ClearEarlierResults(int n);
    void ComputeLegs(int n, double startAzimuth, double correction, const std::vector<double>& lengths);
    void WriteAdjustedCoordinates(int n, double totalLength, double& wx, double& wy);
    void WriteVerdicts(int n, double misclosure, double k);
    void WriteStationNames(int n);
    double Angle(int row, int col);
    QString AngleText(double angle);
    void Warn(const QString& text);

    KnownPosition known_[4];   // A, B, C, D of the current run
};
