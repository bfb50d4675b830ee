/*
 * Holds the per-window data as one table built in enum order, and maps picture-button control
 * names to handler names. TraitsOf builds the table once on first use and hands out references by
 * indexing with the kind's integer value, so each entry's position must match its kind.
 * ButtonCommand is a separate lookup. It takes a control name, from canvasButtons or from a
 * window's panel, and returns the command string a handler is bound under, such as
 * OnClearDataClicked, or an empty string.
 */
#include "toolframe/WindowTraits.h"

#include <array>

namespace {

// Each brace row fills WindowTraits in declaration order: kind, caption, hasCanvas, sheetRows,
// sheetColumns, canvasPanelText, canvasButtons, fileFilter, fileDefaultExtension, menus. Every row
// uses 60 sheet rows and 10 columns, except InverseCalc, which has 11. The three kinds with
// hasCanvas false (ZoneChange, ChordOffset, CoordinateConversion) have empty panel text and no
// canvas buttons. Only TraverseAdjustment sets a file filter, for .grd files with default
// extension grd; the others leave both empty.
std::array<WindowTraits, WindowKindCount> BuildTraits()
{
    // Rows must stay in the enum's order, because TraitsOf indexes by position and never reads the
    // kind field. In the menus, a "-" caption is a separator with an empty command, and any item
    // with an empty command has no handler. In ZoneChange every item under the first two headings
    // is of that kind, which leaves only the demo commands. Canvas buttons run top to bottom:
    // CompositeCurve swaps 打印CAD and 标坐标按钮 relative to the others. ArbitraryCurve names its first
    // button 画图按钮, and its close item runs OnExitWindowClicked.
    return {{
        // TraverseAdjustmentWindow
        {WindowKind::TraverseAdjustment, "岚禾导线平差", true, 60, 10, "图形显示操作板", {"画图按钮1", "清除画面", "标坐标按钮", "保存CAD", "全屏", "退屏", "打印CAD"}, "文件(*.grd)|*.grd", "grd",
         {
          {"文件", {{"打开", "OnOpenSelected"}, {"保存", "OnSaveSelected"}, {"-", ""}, {"打印", "OnPrintSelected"}, {"打印预览", "OnPrintPreviewSelected"}, {"-", ""}, {"关闭", "OnCloseSelected"}}},
          {"编辑", {{"复制", "OnCopySelected"}, {"粘贴", "OnPasteSelected"}, {"清除内容", "OnClearContentsSelected"}, {"-", ""}, {"加所选表格线", "OnAddGridLinesSelected"}, {"清除所选表格线", "OnRemoveGridLinesSelected"}}},
          {"画CAD图", {{"外部CAD图形显示", "OnExternalCadSelected"}}},
          {"补度分秒单位", {{"补度分秒", "OnFillDmsUnitSelected"}}},
          {"操作演示", {{"演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
          {"图形文字大小", {{"文字大小", "OnTextSizeSelected"}}},
          {"关于", {{"关于作者", "OnAboutSelected"}}},
         }},
        // StraightSectionWindow
        {WindowKind::StraightSection, "岚禾公路测量软件之直线段坐标计算", true, 60, 10, "图形显示操作板", {"画图按钮1", "清除画面", "标坐标按钮", "保存CAD", "全屏", "退屏", "打印CAD"}, "", "",
         {
          {"文件", {{"打开", "OnOpenSelected"}, {"保存", "OnSaveSelected"}, {"-", ""}, {"打印", "OnPrintSelected"}, {"打印预览", "OnPrintPreviewSelected"}, {"-", ""}, {"关闭", "OnCloseSelected"}}},
          {"编辑", {{"复制", "OnCopySelected"}, {"粘贴", "OnPasteSelected"}, {"清除内容", "OnClearContentsSelected"}, {"-", ""}, {"加所选表格线", "OnAddGridLinesSelected"}, {"清除所选表格线", "OnRemoveGridLinesSelected"}}},
          {"画图", {{"外部CAD画图", "OnExternalCadSelected"}, {"标注CAD坐标", "OnCadLabelCoordinatesSelected"}, {"-", ""}, {"全屏看图", "OnFullScreenMenuSelected"}, {"清除画板内容", "OnClearCanvasMenuSelected"}, {"标注坐标", "OnLabelCoordinatesMenuSelected"}, {"保存画板图形", "OnSavePictureMenuSelected"}, {"退出全屏", "OnExitFullScreenMenuSelected"}, {"打印图形", ""}}},
          {"输出到Execl", {{"输出Execl", "OnExportToExcelSelected"}}},
          {"补写度分秒", {{"写度分秒", "OnFillDmsUnitSelected"}}},
          {"操作演示", {{"演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
          {"图形文字大小", {{"文字大小", "OnTextSizeSelected"}}},
          {"关于", {{"关于作者", "OnAboutSelected"}}},
         }},
        // ForwardCalcWindow
        {WindowKind::ForwardCalc, "岚禾公路测量软件之坐标正算", true, 60, 10, "CAD图形显示操作板", {"画图按钮1", "清除画面", "标坐标按钮", "保存CAD", "全屏", "退屏", "打印CAD"}, "", "",
         {
          {"文件", {{"打开", "OnOpenSelected"}, {"保存", "OnSaveSelected"}, {"-", ""}, {"打印", "OnPrintSelected"}, {"打印预览", "OnPrintPreviewSelected"}, {"-", ""}, {"关闭", "OnCloseSelected"}}},
          {"编辑", {{"复制", "OnCopySelected"}, {"粘贴", "OnPasteSelected"}, {"清除内容", "OnClearContentsSelected"}, {"-", ""}, {"加所选中表格线", ""}, {"清除选中表格线", ""}}},
          {"补度分秒单位", {{"补单位", "OnFillDmsUnitSelected"}}},
          {"图形中文字大小", {{"文字大小", "OnTextSizeSelected"}}},
          {"画图", {{"外部CAD画图", "OnExternalCadSelected"}, {"-", ""}, {"全屏看图", "OnFullScreenMenuSelected"}, {"清除画板内容", "OnClearCanvasMenuSelected"}, {"标注坐标", "OnLabelCoordinatesMenuSelected"}, {"保存画板图形", "OnSavePictureMenuSelected"}, {"退出全屏", "OnExitFullScreenMenuSelected"}, {"打印图形", ""}}},
          {"演示", {{"操作演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
          {"关于", {{"关于作者", "OnAboutSelected"}}},
         }},
        // InverseCalcWindow
        {WindowKind::InverseCalc, "岚禾公路测量软件之坐标反算", true, 60, 11, "CAD图形显示操作板", {"画图按钮1", "清除画面", "标坐标按钮", "保存CAD", "全屏", "退屏", "打印CAD"}, "", "",
         {
          {"文件", {{"打开", "OnOpenSelected"}, {"保存", "OnSaveSelected"}, {"-", ""}, {"打印", "OnPrintSelected"}, {"打印预览", "OnPrintPreviewSelected"}, {"-", ""}, {"关闭", "OnCloseSelected"}}},
          {"编辑", {{"复制", "OnCopySelected"}, {"粘贴", "OnPasteSelected"}, {"清除内容", "OnClearContentsSelected"}, {"-", ""}, {"加选中表格线", ""}, {"清除选中表格线", ""}}},
          {"画图", {{"外部CAD画图", "OnExternalCadSelected"}, {"-", ""}, {"全屏看图", "OnFullScreenMenuSelected"}, {"清除画板内容", "OnClearCanvasMenuSelected"}, {"标注坐标", "OnLabelCoordinatesMenuSelected"}, {"保存画板图形", "OnSavePictureMenuSelected"}, {"退出全屏", "OnExitFullScreenMenuSelected"}, {"打印图形", ""}}},
          {"演示", {{"操作演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
          {"图形文字大小", {{"文字大小", "OnTextSizeSelected"}}},
          {"作者", {{"关于作者", "OnAboutSelected"}}},
         }},
        // ZoneChangeWindow
        {WindowKind::ZoneChange, "岚禾公路测量软件之换带计算", false, 60, 10, "", {}, "", "",
         {
          {"文件", {{"打开", ""}, {"保存", ""}, {"-", ""}, {"打印", ""}, {"打印预览", ""}, {"-", ""}, {"关闭", ""}}},
          {"编辑", {{"复制", ""}, {"粘贴", ""}, {"清除内容", ""}, {"-", ""}, {"加所选中表格线", ""}, {"清除选中表格线", ""}}},
          {"演示", {{"操作演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
         }},
        // ArbitraryCurveWindow
        {WindowKind::ArbitraryCurve, "岚禾公路测量软件之任意曲线中边桩坐标计算（匝道、圆曲线、直线、缓和曲线、回旋曲线、卵形曲线 ）           万能的坐标计算", true, 60, 10, "CAD图形显示操作板", {"画图按钮", "清除画面", "标坐标按钮", "保存CAD", "全屏", "退屏", "打印CAD"}, "", "",
         {
          {"文件", {{"打开", "OnOpenSelected"}, {"保存", "OnSaveSelected"}, {"-", ""}, {"打印", "OnPrintSelected"}, {"打印预览", "OnPrintPreviewSelected"}, {"-", ""}, {"关闭", "OnExitWindowClicked"}}},
          {"增加表格行数", {{"增加行数", "OnAddRowsSelected"}}},
          {"进行计算", {{"我要计算结果", "OnComputeMenuSelected"}, {"清除表格内容", "OnClearDataClicked"}}},
          {"编辑", {{"表格内部复制", "OnCopySelected"}, {"粘贴", "OnPasteSelected"}, {"清除内容", "OnClearContentsSelected"}, {"-", ""}, {"加所选表格线", "OnAddGridLinesSelected"}, {"清除所选表格线", "OnRemoveGridLinesSelected"}, {"-", ""}, {"复制到剪贴板", "OnCopyToClipboardSelected"}, {"从剪贴板粘贴", "OnPasteFromClipboardSelected"}}},
          {"画CAD图", {{"用外部CAD画图显示", "OnExternalCadSelected"}, {"在CAD图中标注各点坐标", "OnCadLabelCoordinatesSelected"}, {"-", ""}, {"全屏看图", "OnFullScreenMenuSelected"}, {"清除画板内容", "OnClearCanvasMenuSelected"}, {"标注坐标", "OnLabelCoordinatesMenuSelected"}, {"保存画板图形", "OnSavePictureMenuSelected"}, {"退出全屏", "OnExitFullScreenMenuSelected"}, {"打印图形", "OnPrintPictureMenuSelected"}}},
          {"输出到Execl", {{"结果输出到Execl", "OnExportToExcelSelected"}, {"从Execl输入数据", "OnImportFromExcelSelected"}, {"退出Execl", "OnQuitExcelSelected"}}},
          {"起点切线方位角补单位", {{"写单位度分秒", "OnFillDmsUnitSelected"}}},
          {"操作演示", {{"演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
          {"关于", {{"作者", "OnAboutSelected"}}},
         }},
        // CompositeCurveWindow
        {WindowKind::CompositeCurve, "岚禾公路测量软件之综合曲线偏角法放样", true, 60, 10, "CAD图形显示操作板", {"画图按钮1", "清除画面", "打印CAD", "保存CAD", "全屏", "退屏", "标坐标按钮"}, "", "",
         {
          {"文件", {{"打开", "OnOpenSelected"}, {"保存", "OnSaveSelected"}, {"-", ""}, {"打印", "OnPrintSelected"}, {"打印预览", "OnPrintPreviewSelected"}, {"-", ""}, {"关闭", "OnCloseSelected"}}},
          {"编辑", {{"复制", "OnCopySelected"}, {"粘贴", "OnPasteSelected"}, {"清除内容", "OnClearContentsSelected"}, {"-", ""}, {"加所选表格线", "OnAddGridLinesSelected"}, {"清除所选表格线", "OnRemoveGridLinesSelected"}}},
          {"补度分秒单位", {{"补度分秒", "OnFillDmsUnitSelected"}}},
          {"转换成反拨角", {{"转成反拨角", "OnReverseDeflectionSelected"}}},
          {"画图", {{"外部CAD画图", "OnExternalCadSelected"}, {"-", ""}, {"全屏看图", "OnFullScreenMenuSelected"}, {"清除画板内容", "OnClearCanvasMenuSelected"}, {"标注坐标", "OnLabelCoordinatesMenuSelected"}, {"保存画板图形", "OnSavePictureMenuSelected"}, {"退出全屏", "OnExitFullScreenMenuSelected"}, {"打印图形", "OnPrintPictureMenuSelected"}}},
          {"操作演示", {{"演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
          {"图形文字大小", {{"文字大小", "OnTextSizeSelected"}}},
          {"关于作者", {{"作者", "OnAboutSelected"}}},
         }},
        // ChordOffsetWindow
        {WindowKind::ChordOffset, "岚禾公路测量之圆曲线弦线支距法放样", false, 60, 10, "", {}, "", "",
         {
          {"文件", {{"打开", "OnOpenSelected"}, {"保存", "OnSaveSelected"}, {"-", ""}, {"打印", "OnPrintSelected"}, {"打印预览", "OnPrintPreviewSelected"}, {"-", ""}, {"关闭", "OnCloseSelected"}}},
          {"编辑", {{"复制", "OnCopySelected"}, {"粘贴", "OnPasteSelected"}, {"清除", ""}, {"-", ""}, {"加所选表格线", "OnAddGridLinesSelected"}, {"清除所选表格线", "OnRemoveGridLinesSelected"}}},
          {"演示", {{"操作演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
          {"作者", {{"关于作者", "OnAboutSelected"}}},
         }},
        // CircularCurveDeflectionWindow
        {WindowKind::CircularCurveDeflection, "岚禾公路测量软件之圆曲线偏角法放样", true, 60, 10, "CAD图形显示操作板", {"画图按钮1", "清除画面", "标坐标按钮", "保存CAD", "全屏", "退屏", "打印CAD"}, "", "",
         {
          {"文件", {{"打开", "OnOpenSelected"}, {"保存", "OnSaveSelected"}, {"-", ""}, {"打印", "OnPrintSelected"}, {"打印预览", "OnPrintPreviewSelected"}, {"-", ""}, {"关闭", "OnCloseSelected"}}},
          {"编辑", {{"复制", "OnCopySelected"}, {"粘贴", "OnPasteSelected"}, {"清除内容", "OnClearContentsSelected"}, {"-", ""}, {"加所选表格线", "OnAddGridLinesSelected"}, {"清除所选表格线", "OnRemoveGridLinesSelected"}}},
          {"画图", {{"外部cad画图", "OnExternalCadSelected"}, {"-", ""}, {"全屏看图", "OnFullScreenMenuSelected"}, {"清除画板内容", "OnClearCanvasMenuSelected"}, {"标注坐标", "OnLabelCoordinatesMenuSelected"}, {"保存画板图形", "OnSavePictureMenuSelected"}, {"退出全屏", "OnExitFullScreenMenuSelected"}, {"打印图形", "OnPrintPictureMenuSelected"}}},
          {"演示", {{"操作演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
          {"图形文字大小", {{"文字大小", "OnTextSizeSelected"}}},
          {"作者", {{"关于作者", "OnAboutSelected"}}},
         }},
        // CoordinateConversionWindow
        {WindowKind::CoordinateConversion, "岚禾公路测量软件之坐标系转换", false, 60, 10, "", {}, "", "",
         {
          {"文件", {{"打开", "OnOpenSelected"}, {"保存", "OnSaveSelected"}, {"-", ""}, {"打印", "OnPrintSelected"}, {"打印预览", "OnPrintPreviewSelected"}, {"-", ""}, {"关闭", "OnCloseSelected"}}},
          {"编辑", {{"复制", "OnCopySelected"}, {"粘贴", "OnPasteSelected"}, {"清除内容", "OnClearContentsSelected"}, {"-", ""}, {"加所选中表格线", ""}, {"清除选中表格线", ""}}},
          {"演示", {{"操作演示", "OnShowDemoSelected"}, {"关闭演示", "OnCloseDemoSelected"}}},
          {"作者", {{"关于作者", "OnAboutSelected"}}},
         }},
    }};
}

}  // namespace

// Returns a reference into a function-local static array. BuildTraits fills it on the first call;
// C++ runs that initialisation once, even when first calls are concurrent. The array lives for the
// rest of the program, so callers may keep the reference. The kind is used as an index without a
// range check, so only the ten enumerators are valid.
const WindowTraits& TraitsOf(WindowKind kind)
{
    static const std::array<WindowTraits, WindowKindCount> traits = BuildTraits();
    return traits[static_cast<int>(kind)];
}

// Searches a fixed control-to-command table linearly, converting each name from UTF-8, and returns
// the first match. An unknown or empty control name yields an empty QString. Both 画图按钮1 and 画图按钮
// map to OnDrawClicked, so either spelling in canvasButtons draws. The table also covers the three
// panel buttons; two of them name the shared commands OnClearDataClicked and OnExitWindowClicked.
QString ButtonCommand(const QString& controlName)
{
    static const std::pair<const char*, const char*> commands[] = {
        {"画图按钮1", "OnDrawClicked"},       {"画图按钮", "OnDrawClicked"},
        {"清除画面", "OnClearCanvasClicked"}, {"标坐标按钮", "OnLabelCoordinatesClicked"},
        {"保存CAD", "OnSavePictureClicked"},  {"全屏", "OnFullScreenClicked"},
        {"退屏", "OnExitFullScreenClicked"},  {"打印CAD", "OnPrintPictureClicked"},
        {"点此计算", "OnComputeClicked"},     {"清数", "OnClearDataClicked"},
        {"退出窗口", "OnExitWindowClicked"},
    };
    for (const auto& [control, command] : commands)
        if (controlName == QString::fromUtf8(control))
            return QString::fromLatin1(command);
    return {};
}
