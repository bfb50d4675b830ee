#include "toolframe/CanvasFigure.h"

#include <utility>

namespace {

// clears, stores picture, own stake loop, direction note, prints kept picture,
// full-screen height cut, hides before full screen, hides exit button, labels.
const std::pair<WindowKind, CanvasMember> Members[] = {
    {WindowKind::TraverseAdjustment, {false, false, false, false, false, 95, true, false, TraverseLabels}},
    {WindowKind::StraightSection, {true, true, false, false, true, 85, false, false, StraightSectionLabels}},
    {WindowKind::ForwardCalc, {false, true, false, false, false, 85, false, false, ForwardCalcLabels}},
    {WindowKind::InverseCalc, {false, true, false, false, false, 85, false, true, InverseCalcLabels}},
    {WindowKind::ArbitraryCurve, {false, true, false, false, true, 85, false, false, ArbitraryCurveLabels}},
    {WindowKind::CompositeCurve, {false, true, false, true, true, 85, false, false, CompositeCurveLabels}},
    {WindowKind::CircularCurveDeflection, {true, true, true, true, true, 85, false, false, CircularCurveLabels}},
};

}  // namespace

const CanvasMember& CanvasMemberOf(WindowKind kind)
{
    static const CanvasMember none;
    for (const auto& [window, member] : Members)
        if (window == kind)
            return member;
    return none;
}
