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
    static double DirectionAngle(double x1, double y1, double x2, double y2);
    void OnReverseDeflectionSelected();

    // The number of the first whole multiple of the interval beyond the start
    // (a start on a multiple excluded): 1000, 20 gives 51. A whole number,
    // held in a double so that a huge start cannot overflow.
    static double FirstWholeStakeNumber(double start, double interval);
    // The rows the figures read back: ZH ... HY, and the whole arc stakes with QZ.
    static int TransitionRowCount(const Sheet& grid);
    static int ArcRowCount(const Sheet& grid);

    // A point of the figure frame: origin at ZH, x along the tangent there.
    struct CurvePoint {
        double x = 0;
        double y = 0;
    };
    // The arc of the figures: it leaves HY along the transition's tangent
    // there (three times HY's deflection) and turns to the side the
    // deflections do, so that every stake lies on it at its central angle.
    struct HyArc {
        CurvePoint hy;
        double tangent = 0;  // radians from +x
        double radius = 0;
        int turn = 1;        // +1 counter-clockwise, -1 clockwise
        HyArc(CurvePoint hy, double hyDeflectionDegrees, double radius);
        CurvePoint Centre() const;
        // The stake arcLength along the arc from HY.
        CurvePoint At(double arcLength) const;
    };

    // The entry transition is a clothoid (curvature from 0 at ZH to 1/R at
    // L0): the point `length` along it from ZH, on the side `turn` says. With
    // no transition (or no radius) the points keep to the tangent at ZH.
    static CurvePoint TransitionPoint(double length, double radius, double transitionLength, int turn = 1);
    // From ZH to the intersection point along the first tangent, for the
    // route's turning angle α: (R + p)·tan(α/2) + q.
    static double TangentLength(double radius, double transitionLength, double alphaDegrees);

    static constexpr int FirstTableRow = 5;
    // The note stands this many rows below the lower of the HY and QZ rows.
    static constexpr int NoteRowsBelowTables = 5;

private:
    void BindFigureCommands();   // CompositeCurveFigure.cpp
    void BindCadCommands();      // CompositeCurveCad.cpp
    struct Input;
    struct Layout;
    static Layout PlanTables(const Input& in, double alpha);
    // Transition row k (1: ZH, then the whole stakes) and its forward deflection.
    static double TransitionChainage(const Input& in, const Layout& plan, int k);
    static double TransitionDeflection(const Input& in, double chainage);
    static double HyDeflection(const Input& in);
    // Arc row j (0: HY, then the whole stakes).
    static double ArcChainage(const Layout& plan, double arcInterval, int j);
    // The first row of either table that cannot be written; 0 when there is none.
    static int FirstUnwritableRow(const Input& in, const Layout& plan);
    // Both computes: forward deflections, or 360° minus them.
    void ComputeTables(bool reverse);
    void WriteHeaders();
    // Un-merges a note row written earlier and sets its alignment back.
    void UndoNote(int& noteRow);
    // The transition rows ZH ... HY.
    void WriteTransitionTable(const Input& in, const Layout& plan, bool reverse);
    // The arc rows HY ... QZ.
    void WriteArcTable(const Input& in, const Layout& plan, bool reverse);
    void WriteNote(const Input& in, int& noteRow);
    QString DeflectionText(double degrees, bool reverse);
};
