#pragma once
#include "toolframe/ToolWindow.h"

#include "control/QuadrantRule.h"

#include <vector>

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

    // A point of the survey plane: X the northing, Y the easting.
    struct PlanPoint {
        double x = 0;
        double y = 0;
    };
    // What the figure and the drawing show: the known points A, B, C, D and
    // the adjusted stations B ... C of the last compute.
    struct SheetPoints {
        PlanPoint known[4];
        std::vector<PlanPoint> stations;
    };

private:
    void BindFigureCommands();   // TraverseFigure.cpp
    void BindCadCommands();      // TraverseCad.cpp
    // Read as the compute reads cells (an empty known coordinate is 0);
    // nullopt after the message of a cell that is not a number.
    std::optional<SheetPoints> ReadSheetPoints();   // TraverseFigure.cpp
    // The known points A, B, C and D (an empty coordinate is 0); false after
    // a cell's message.
    bool ReadKnownPoints(PlanPoint (&known)[4]);
    bool KnownDirectionsDefined();
    bool ReadObservedAngles(std::vector<double>& angles);
    // The lengths of the n - 1 legs.
    bool ReadLegLengths(int n, std::vector<double>& lengths);

    // A run worked out before it is written; the lists of a leg and of a
    // station are the work arrays.
    struct TraverseRun {
        QuadrantAzimuth start;   // A -> B
        QuadrantAzimuth end;     // C -> D
        int n = 0;               // observed angles
        double misclosure = 0;
        double correction = 0;
        std::vector<double> legAzimuths;   // full precision, as they are written
        double totalLength = 0;
        double sumX = 0, sumY = 0;   // of the increments
        double wx = 0, wy = 0;       // linear misclosure, distributed
        double k = 0;
    };
    TraverseRun Adjust(const std::vector<double>& angles, const std::vector<double>& lengths);
    // The first row with a result no cell can hold, 0 when there is none.
    int FirstRowOutOfRange(const TraverseRun& run);
    void WriteRun(const TraverseRun& run);
    void WriteResultHeaders();
    QuadrantAzimuth KnownDirectionOf(int fromRow, int toRow);
    void WriteKnownAzimuth(int row, const QuadrantAzimuth& direction);
    void ClearEarlierResults(int n);
    void WriteAdjustedCoordinates(const TraverseRun& run);
    void WriteVerdicts(int n, double misclosure, double k);
    void WriteStationNames(int n);
    // An azimuth as its written text reads back: seconds rounded to 0.1.
    double AzimuthAsWritten(double azimuth);
    // An azimuth's text, within [0°, 360°).
    QString AzimuthText(double azimuth);
    // A signed angle's text: "-" ahead of the magnitude's.
    QString AngleText(double angle);
    void Warn(const QString& text);

    PlanPoint known_[4];   // A, B, C, D of the current run
};
