/*
 * Builds one fixed table of per-window settings for the shared edit, print, button and
 * demonstration commands, and hands out the entry for a window kind. The table is built on the
 * first lookup and every later lookup reads that same array.
 */
#include "toolframe/SharedCommandTables.h"

#include <array>

namespace {
using P = PrintPreparation;
// Written in the columns field of ClearDataMembers where a clear spans every column rather than a
// counted number of them.
constexpr int Every = 0;

// Each entry gives its fields in the order the comment lists. For example,
// ClearDataMembers{Sound::Click, 5, 1, Every} means a click sound, then row 5, column 1 and every
// column. A std::nullopt leaves that command out for the window.
std::array<SharedCommandMembers, WindowKindCount> BuildMembers()
{
    // kind, grid commands, print, copy sound, clear contents, lines, clear data,
    // exit wait, fill unit, about, text size, rows and clipboard, video
    return {{
        {WindowKind::TraverseAdjustment, true, P::WholeSheetBlack, false, true, true,
         ClearDataMembers{Sound::Click, 2, 4, 6}, 0, FillUnitMembers{{8, 2, 43, 1}, false, true}, true, true, false,
         "平差技术说明.avi"},
        {WindowKind::StraightSection, true, P::TitleRowsBlack, false, true, true,
         ClearDataMembers{Sound::Click, 5, 1, Every}, 300, FillUnitMembers{{3, 4, 1, 1}, false, true}, true, true,
         false, "直线技.avi"},
        {WindowKind::ForwardCalc, true, P::WholeSheetBlack, false, true, false,
         ClearDataMembers{Sound::Click, 2, 5, 6}, 0, FillUnitMembers{{3, 4, 1, 1}, false, false}, true, true, false,
         "坐标正算技宣.avi"},
        {WindowKind::InverseCalc, true, P::WholeSheetBlack, false, true, false,
         ClearDataMembers{Sound::Click, 2, 5, 6}, 0, std::nullopt, true, true, false, "坐标反算宣.avi"},
        {WindowKind::ZoneChange, false, P::None, false, false, false, std::nullopt, std::nullopt, std::nullopt, false,
         false, false, "带号转换技术.avi"},
        {WindowKind::ArbitraryCurve, true, P::ClickSound, true, true, true,
         ClearDataMembers{Sound::Clear, 6, 1, Every}, 0, FillUnitMembers{{5, 4, 1, 1}, false, true}, true, false, true,
         "任意坐标技术.avi"},
        {WindowKind::CompositeCurve, true, P::WholeSheetBlack, false, true, true,
         ClearDataMembers{Sound::Click, 5, 1, Every}, 300, FillUnitMembers{{3, 10, 1, 1}, true, true}, true, true,
         false, "综合曲线宣技.avi"},
        {WindowKind::ChordOffset, true, P::FigureFirst, false, false, true, std::nullopt, std::nullopt, std::nullopt,
         true, false, false, "弦线支距圆曲线技术.avi"},
        {WindowKind::CircularCurveDeflection, true, P::WholeSheetBlack, false, true, true,
         ClearDataMembers{Sound::Click, 3, 1, Every}, 300, std::nullopt, true, true, false, "圆曲线偏角技术.avi"},
        {WindowKind::CoordinateConversion, true, P::None, false, true, false, std::nullopt, std::nullopt, std::nullopt,
         true, false, false, "坐标转换技术.avi"},
    }};
}
}  // namespace

const SharedCommandMembers& SharedMembersOf(WindowKind kind)
{
    // A function-local static runs BuildMembers exactly once, on the first call, and C++ makes
    // that first initialisation safe against concurrent callers.
    static const std::array<SharedCommandMembers, WindowKindCount> members = BuildMembers();
    // Indexes by the enum's numeric value, so each entry must sit at the position of its own
    // WindowKind.
    return members[static_cast<int>(kind)];
}
