#include "drivers/standins/Standins.h"

#include "drivers/standins/DrawingProgram.h"

void RegisterStandinPrograms()
{
    DrawingProgram::Register();
}
