#pragma once
#include "platform/Automation.h"
#include "toolframe/ToolWindow.h"

#include <array>
#include <vector>

struct AlignmentElement;
class RunProgress;

// Centre and side stakes of one alignment element (straight, clothoid,
// circle, egg-shaped transition) by composite Simpson integration. Runs are
// appended below one another, each closed by one blank row.
class ArbitraryCurveWindow : public ToolWindow {
    Q_OBJECT
public:
    ArbitraryCurveWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
    void OnComputeClicked();
    void OnDrawClicked();
    void OnLabelCoordinatesClicked();
    void OnExternalCadSelected();
    void OnCadLabelCoordinatesSelected();
    void OnExportToExcelSelected();
    void OnImportFromExcelSelected();
    void OnQuitExcelSelected();

    static constexpr int HeaderRow = 6;
    static constexpr int FirstResultRow = 7;
    static constexpr int MaxRefinement = 20;
    static constexpr int MaxDecimals = 10;
    // Tangent evaluations one run may cost: about two seconds of work.
    static constexpr double MaxNodeEvaluations = 1e8;

private:
    void BindFigureCommands();   // ArbitraryCurveFigure.cpp
    void BindCadCommands();      // ArbitraryCurveCad.cpp
    void BindExcelCommands();
    // The typed element, after the input checks; false when one refused it.
    struct Input;
    bool ReadInput(Input& input);
    bool ParseStartAzimuth(double& azimuth);
    // The bend of (5,5): a text naming one side; false after its message.
    bool ReadDirection(Input& input);
    bool Refuse(Sound sound, const QString& message, const QString& caption);
    void WriteHeaders(const Input& input);
    // One stake's values, all computed before anything is written.
    struct Stake {
        QString chainageText;
        double x = 0, y = 0, leftX = 0, leftY = 0, rightX = 0, rightY = 0;
        double azimuth = 0;
    };
    Stake ComputeStake(const Input& input, double chainage);
    // The stakes of a run from firstRow, up to the one that repeats the
    // chainage above it (the row that closes the run).
    // Empty when the user cancelled it.
    std::vector<Stake> ComputeRun(const Input& input, int count, int firstRow, RunProgress& progress);
    // A stake row's texts; a side stake's two stay empty without its
    // offset, and WriteStake leaves its cells as they are.
    using RowTexts = std::array<QString, 9>;
    RowTexts StakeRowTexts(const Input& input, const Stake& stake) const;
    void WriteStake(const Input& input, RowTexts& texts, int row);
    bool CheckWork(int count, int refinement);

    AutomationObject exportedWorkbook_;  // of this window's last export
};

// Column 9: the kind of element, from the radii and texts as typed.
QString LineTypeText(double startRadius, double endRadius, const QString& directionText, const QString& startRadiusText);
// Column 8: the tangent azimuth, within [0°, 360°).
QString AzimuthText(double azimuth);
