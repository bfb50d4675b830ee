#include "FigureImage.h"
#include "support/ScriptSession.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* Example = "open CompositeCurveWindow\n"
                      "set 2 2 300\nset 2 4 60\nset 2 6 20\nset 2 8 1000\nset 2 10 20\nset 3 10 30°0′0″\n"
                      "click 点此计算\nclick 画图按钮1\n";

double Degrees(int d, int m, double s)
{
    return (d + m / 60.0 + s / 3600) * 3.1415926535 / 180;
}

// The transition from ZH in the tangent frame, then the arc of R 300 from HY:
// leaving HY along the transition's tangent there (three times HY's
// deflection), each stake at the chord of its arc length from HY, turned by
// half its central angle.
FigureValues ExampleFigure()
{
    FigureValues values{{0, 0}};
    const double hyDeflection = Degrees(1, 54, 35.5);
    const std::pair<double, double> transition[] = {
        {20, Degrees(0, 12, 43.9)}, {40, Degrees(0, 50, 55.8)}, {60, hyDeflection}, {60, hyDeflection}};
    for (const auto& [c, d] : transition)
        values.emplace_back(c * std::cos(d), c * std::sin(d));
    const auto hy = values.back();
    for (double s : {20.0, 40.0, 48.54}) {
        const double half = s / 600;
        const double chord = 600 * std::sin(half);
        values.emplace_back(hy.first + chord * std::cos(3 * hyDeflection + half),
                            hy.second + chord * std::sin(3 * hyDeflection + half));
    }
    return values;
}

TEST(CompositeCurveFigureE2E, StakesTangentsAndTheDeflectionAngle)
{
    QTemporaryDir folder;
    const QString png = folder.filePath("figure.png");
    const ScriptResult r = RunScript(QString::fromUtf8(Example) + "picture " + png + "\n");
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_TRUE(r.Messages().isEmpty());
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(592, 311));
    const auto points = FittedPositions(ExampleFigure(), image.width(), image.height());
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 3)  // the stake 1060 and HY share one point
            continue;
        EXPECT_TRUE(CircleAt(image, points[i])) << "point " << i;
    }
    const QPointF zh = points.front();
    const QPointF qz = points.back();
    // The first tangent, level with ZH up to QZ's x, and the second, 30° up from its end.
    for (double x = zh.x() + 10; x < qz.x(); x += 25)
        EXPECT_TRUE(InkIn(image, QRect(QPointF(x, zh.y()).toPoint() - QPoint(0, 1), QSize(1, 3)))) << x;
    const double third = (qz.x() - zh.x()) / 3;
    for (double t = 0.2; t * third * std::cos(Degrees(30, 0, 0)) + qz.x() < image.width() - 2; t += 0.2) {
        const QPointF on(qz.x() + t * third * std::cos(Degrees(30, 0, 0)), zh.y() - t * third * std::sin(Degrees(30, 0, 0)));
        EXPECT_TRUE(InkIn(image, QRect(on.toPoint() - QPoint(1, 1), QSize(3, 3)))) << t;
    }
    // "转角＝" below the tangent's end, the name of ZH and "曲中点" above their points.
    EXPECT_TRUE(InkIn(image, QRect(QPointF(qz.x() - 19, zh.y() + 3).toPoint(), QSize(24, 7))));
    EXPECT_TRUE(InkIn(image, QRect(QPointF(zh.x() - 4, zh.y() - 17).toPoint(), QSize(24, 7))));
    EXPECT_TRUE(InkIn(image, QRect(QPointF(qz.x() - 4, qz.y() - 17).toPoint(), QSize(24, 7))));
}

}  // namespace
