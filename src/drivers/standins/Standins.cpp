#include "drivers/standins/Standins.h"

#include "drivers/standins/DrawingProgram.h"
#include "drivers/standins/SpreadsheetProgram.h"

void RegisterStandinPrograms()
{
    DrawingProgram::Register();
    SpreadsheetProgram::Register();
}
