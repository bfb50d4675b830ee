/*
 * Reads and writes workbook files through a module loaded on first use and kept for every later
 * call. A load that failed for want of memory is tried again on the next call; any other failure
 * is final, and each call then fails with a reason.
 */
#include "drivers/standins/XlsxModule.h"

#include "platform/ProgramModule.h"
#include "platform/SafeFiles.h"

#include <cerrno>

namespace {
// Tried again while it could not be mapped for want of memory; a module
// that is missing stays missing.
const XlsxModule* Loaded(bool* outOfMemory)
{
    static const XlsxModule* module = nullptr;
    static bool missing = false;
    *outOfMemory = false;
    if (!module && !missing) {
        module = ProgramModuleInterface<const XlsxModule>(QStringLiteral(LANHE_XLSX_MODULE), LANHE_XLSX_ENTRY,
                                                          outOfMemory);
        missing = !module && !*outOfMemory;
    }
    return module;
}

const XlsxModule* LoadedOrWhy(QString* why)
{
    bool outOfMemory = false;
    const XlsxModule* module = Loaded(&outOfMemory);
    if (!module && why)
        *why = outOfMemory ? FileErrorText(ENOMEM) : QStringLiteral("读写工作簿文件的程序模块不可用");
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
    // A failed write returns with the module's reason and leaves the file uncommitted; otherwise
    // Commit decides, and its failure sets why.
    if (file.Ok() && !WriteWorkbookFile(workbook, file.Descriptor(), why, progress))
        return false;
    if (file.Commit())
        return true;
    if (why)
        *why = file.Why();
    return false;
}
