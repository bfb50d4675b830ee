#include "toolframe/ProgramState.h"

#include "platform/Sheet.h"

void ReleaseProgramState(ProgramState& state)
{
    state.plot = CanvasPlotState();
    state.straightStakeArrays = StraightStakeArrays();
    state.compositeCurveLists = CompositeCurveLists();
    state.arbitraryCurveResults = ArbitraryCurveResultList();
    state.arbitraryCurveNodeArrays = SimpsonNodeArrays();
    for (WindowFileState& file : state.files)
        file = WindowFileState();
}
