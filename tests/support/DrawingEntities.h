#pragma once
// Expected drawing entities, compared with what the DXF reader parsed back:
// type, coordinates, radius, angles, text and height, numbers to 1e-6.

#include "support/DxfTestReader.h"

#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

struct ExpectedEntity {
    QString type;
    std::vector<double> values;  // in the order of the makers below
    QString text;
};

namespace Expect {
ExpectedEntity Line(double x1, double y1, double x2, double y2);
ExpectedEntity Circle(double x, double y, double radius);
// Angles in degrees, as the file holds them.
ExpectedEntity Arc(double x, double y, double radius, double startDegrees, double endDegrees);
ExpectedEntity Polyline(const std::vector<std::pair<double, double>>& vertices);
ExpectedEntity Text(const QString& text, double x, double y, double height);
}  // namespace Expect

// The same entities in the same order; every z is 0.
::testing::AssertionResult SameEntities(const std::vector<DxfReadEntity>& actual,
                                        const std::vector<ExpectedEntity>& expected);

// Entities of one type, in drawing order.
std::vector<DxfReadEntity> OfType(const std::vector<DxfReadEntity>& entities, const QString& type);
QStringList TextsOf(const std::vector<DxfReadEntity>& entities);
