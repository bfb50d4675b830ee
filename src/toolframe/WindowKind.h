#pragma once
#include <QString>
#include <array>

// The ten tool windows, in the launcher's order of its left then right column.
enum class WindowKind {
    TraverseAdjustment,
    StraightSection,
    ForwardCalc,
    InverseCalc,
    ZoneChange,
    ArbitraryCurve,
    CompositeCurve,
    ChordOffset,
    CircularCurveDeflection,
    CoordinateConversion,
};

constexpr int WindowKindCount = 10;

constexpr std::array<WindowKind, WindowKindCount> AllWindowKinds = {
    WindowKind::TraverseAdjustment, WindowKind::StraightSection, WindowKind::ForwardCalc,
    WindowKind::InverseCalc,        WindowKind::ZoneChange,      WindowKind::ArbitraryCurve,
    WindowKind::CompositeCurve,     WindowKind::ChordOffset,     WindowKind::CircularCurveDeflection,
    WindowKind::CoordinateConversion,
};

// Class name of the window ("ForwardCalcWindow"), as scripts and tests name it.
QString WindowClassName(WindowKind kind);
// The kind for a class name; false when the name is unknown.
bool WindowKindFromClassName(const QString& name, WindowKind& kind);
