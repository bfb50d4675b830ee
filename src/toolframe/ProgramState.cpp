#include "toolframe/ProgramState.h"

#include "platform/Sheet.h"

void ReleaseProgramState(ProgramState& state)
{
    state.plot = CanvasPlotState();
    for (WindowFileState& file : state.files)
        file = WindowFileState();
}
