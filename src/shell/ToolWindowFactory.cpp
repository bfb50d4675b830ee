#include "shell/ToolWindowFactory.h"

#include "control/CoordinateConversionWindow.h"
#include "control/ForwardCalcWindow.h"
#include "control/InverseCalcWindow.h"
#include "control/TraverseAdjustmentWindow.h"
#include "control/ZoneChangeWindow.h"
#include "drivers/standins/Standins.h"
#include "platform/Ui.h"
#include "route/ArbitraryCurveWindow.h"
#include "route/ChordOffsetWindow.h"
#include "route/CircularCurveDeflectionWindow.h"
#include "route/CompositeCurveWindow.h"
#include "route/StraightSectionWindow.h"
#include "shell/ProgramEntry.h"

std::unique_ptr<ToolWindow> CreateToolWindow(WindowKind kind, ProgramState& state, Ui& ui)
{
    switch (kind) {
    case WindowKind::TraverseAdjustment: return std::make_unique<TraverseAdjustmentWindow>(state, ui);
    case WindowKind::StraightSection: return std::make_unique<StraightSectionWindow>(state, ui);
    case WindowKind::ForwardCalc: return std::make_unique<ForwardCalcWindow>(state, ui);
    case WindowKind::InverseCalc: return std::make_unique<InverseCalcWindow>(state, ui);
    case WindowKind::ZoneChange: return std::make_unique<ZoneChangeWindow>(state, ui);
    case WindowKind::ArbitraryCurve: return std::make_unique<ArbitraryCurveWindow>(state, ui);
    case WindowKind::CompositeCurve: return std::make_unique<CompositeCurveWindow>(state, ui);
    case WindowKind::ChordOffset: return std::make_unique<ChordOffsetWindow>(state, ui);
    case WindowKind::CircularCurveDeflection: return std::make_unique<CircularCurveDeflectionWindow>(state, ui);
    case WindowKind::CoordinateConversion: return std::make_unique<CoordinateConversionWindow>(state, ui);
    }
    return nullptr;
}

void OpenToolWindow(WindowKind kind, ProgramState& state, Ui& ui)
{
    // Here and not at start-up: the launcher paints no large image, and a
    // thread more would slow every start.
    StartImageThreads(&ui);
    std::unique_ptr<ToolWindow> window = CreateToolWindow(kind, state, ui);
    window->Create();
    // The stand-ins' own work is shown over the window whose command asked for it.
    SetStandinWindow(window.get());
    ui.RunModal(window.get());
    // A scripted Ui returns at once and keeps driving the window itself.
    if (window->isVisible())
        window.release()->setAttribute(Qt::WA_DeleteOnClose);
}
