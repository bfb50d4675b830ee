/*
 * Releases the automation slots and the spreadsheet state, then resets the plot, route lists and
 * every window's file state to their default values.
 */
#include "toolframe/ProgramState.h"

#include "platform/Sheet.h"

void ReleaseProgramState(ProgramState& state)
{
    // Releasing does not quit the drawing or spreadsheet program.
    state.cadObjectSlots.ReleaseAll();
    state.excelState.ReleaseAll();
    // Each member is replaced by a fresh default value, not cleared.
    state.plot = CanvasPlotState();
    state.traverseWorkArrays = TraverseWorkArrays();
    state.straightStakeArrays = StraightStakeArrays();
    state.compositeCurveLists = CompositeCurveLists();
    state.arbitraryCurveResults = ArbitraryCurveResultList();
    state.arbitraryCurveNodeArrays = SimpsonNodeArrays();
    for (WindowFileState& file : state.files)
        file = WindowFileState();
}
