#pragma once
#include "toolframe/ToolWindow.h"

#include <vector>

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
    struct Curve {
        double interval = 0, radius = 0, length = 0, start = 0;  // l0, R, L, ZY
    };
    enum class RowKind { Stake, Midpoint, End };
    // One table row: its chainage, the chord and the forward deflection in degrees.
    struct TableRow {
        RowKind kind;
        double chainage, chord, deflection;
    };
    // Row 2 after its checks; nullopt after a message.
    std::optional<Curve> ReadCurve();
    static std::vector<TableRow> PlanRows(const Curve& curve);
    // Clears the table from row 3 down and writes its headers.
    void ClearTable();
    void WriteRow(int row, const TableRow& r);
};
