// The xlsx module's only export: its entry point.
#include "drivers/standins/XlsxModule.h"
#include "drivers/standins/xlsx/XlsxReader.h"
#include "drivers/standins/xlsx/XlsxWriter.h"

extern "C" __attribute__((visibility("default"))) const XlsxModule* LanheXlsxModule()
{
    static const XlsxModule module{&ReadXlsx, &WriteXlsxTo};
    return &module;
}
