#include "drivers/standins/XlsxModule.h"

#include "platform/ProgramModule.h"
#include "platform/SafeFiles.h"

namespace {
const XlsxModule* Loaded()
{
    static const XlsxModule* const module =
        ProgramModuleInterface<const XlsxModule>(QStringLiteral(LANHE_XLSX_MODULE), LANHE_XLSX_ENTRY);
    return module;
}

const XlsxModule* LoadedOrWhy(QString* why)
{
    const XlsxModule* module = Loaded();
    if (!module && why)
        *why = QStringLiteral("读写工作簿文件的程序模块不可用");
    return module;
}
}  // namespace

std::optional<SpreadsheetWorkbook> ReadWorkbookFile(const QString& path, QString* why,
                                                    const WorkbookReadProgress& progress)
{
    const XlsxModule* module = LoadedOrWhy(why);
    return module ? module->read(path, why, progress) : std::nullopt;
}

bool WriteWorkbookFile(const SpreadsheetWorkbook& workbook, int file, QString* why,
                       const WorkbookWriteProgress& progress)
{
    const XlsxModule* module = LoadedOrWhy(why);
    return module && module->write(workbook, file, why, progress);
}

bool WriteWorkbookFile(const SpreadsheetWorkbook& workbook, const QString& path, QString* why,
                       const WorkbookWriteProgress& progress)
{
    FileReplacement file(path);
    if (file.Ok() && !WriteWorkbookFile(workbook, file.Descriptor(), why, progress))
        return false;
    if (file.Commit())
        return true;
    if (why)
        *why = file.Why();
    return false;
}
