/*
 * Maps each window kind to its class name by indexing a table kept in enum order. Maps a name back
 * by a linear search over every kind; an unknown name returns false and leaves kind unchanged.
 */
#include "toolframe/WindowKind.h"

namespace {
constexpr const char* ClassNames[WindowKindCount] = {
    "TraverseAdjustmentWindow", "StraightSectionWindow", "ForwardCalcWindow",
    "InverseCalcWindow",        "ZoneChangeWindow",      "ArbitraryCurveWindow",
    "CompositeCurveWindow",     "ChordOffsetWindow",     "CircularCurveDeflectionWindow",
    "CoordinateConversionWindow",
};
}  // namespace

QString WindowClassName(WindowKind kind)
{
    return QString::fromLatin1(ClassNames[static_cast<int>(kind)]);
}

bool WindowKindFromClassName(const QString& name, WindowKind& kind)
{
    for (WindowKind k : AllWindowKinds) {
        if (WindowClassName(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}
