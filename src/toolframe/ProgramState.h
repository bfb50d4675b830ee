#pragma once
// The program-wide state: one record built by InitGlobals at start-up,
// released by ReleaseGlobals at exit and handed to every window by reference.

#include "control/TraverseWorkArrays.h"
#include "drivers/CadDriver.h"
#include "drivers/ExcelDriver.h"
#include "platform/SafeFiles.h"
#include "route/RouteLists.h"
#include "toolframe/CanvasPlotState.h"
#include "toolframe/DmsText.h"
#include "toolframe/WindowKind.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Sheet;

// File state of one tool window; it outlives the window's openings.
struct WindowFileState {
    QString currentFileName;
    // The version of that file the window last opened or saved: a save that
    // finds another there asks before it replaces it.
    std::optional<FileIdentity> fileVersion;
    int modified = 0;
    // The sheet as the window left it when it closed, so that the launcher's
    // close check can still save it after the window is gone.
    std::shared_ptr<Sheet> keptSheet;

    void SetFile(const QString& name, const FileIdentity& version)
    {
        currentFileName = name;
        fileVersion = version;
    }
    void ForgetFile()
    {
        currentFileName.clear();
        fileVersion.reset();
    }
};

struct ProgramState {
    CanvasPlotState plot;

    std::array<WindowFileState, WindowKindCount> files;
    std::array<DmsParts, WindowKindCount> dmsParts;

    TraverseWorkArrays traverseWorkArrays;   // TraverseAdjustmentWindow::workArrays
    QString zonePrefixText;                  // ZoneChangeWindow::zonePrefixText
    StraightStakeArrays straightStakeArrays;         // StraightSectionWindow::stakeArrays
    CompositeCurveLists compositeCurveLists;         // CompositeCurveWindow::stakeArrays, note rows
    ArbitraryCurveResultList arbitraryCurveResults;  // ArbitraryCurveResultList
    double circularCurveRadius = 0;                  // R of the circular curve's last compute
    SimpsonNodeArrays arbitraryCurveNodeArrays;      // ArbitraryCurveWindow::nodeArrays

    CadObjectSlots cadObjectSlots;   // CadObjectSlots; ReleaseAll at exit
    CadDriver cadDriver;             // CadDriver

    ExcelDriver excelDriver;   // ExcelDriver
    ExcelState excelState;     // ExcelState; ReleaseAll at exit

    double DrawingTextHeight = 0;
    int AddRowsCount = 0;

    WindowFileState& FileState(WindowKind kind) { return files[static_cast<int>(kind)]; }
    DmsParts& Dms(WindowKind kind) { return dmsParts[static_cast<int>(kind)]; }
};

// Releases everything the state holds (automation objects, pictures, lists).
void ReleaseProgramState(ProgramState& state);
