/*
 * Checks the drawn traverse by saving the canvas to image files and looking for ink where
 * FittedPositions places the seven fixed Traverse points for that image size. Figure runs the
 * worked example, clicks the draw button, adds any extra script lines and saves the canvas as a
 * PNG with the picture command. Other tests zoom with a wheel notch, save through the program's
 * own BMP command, and switch to full screen and back. After each of these the positions are
 * refitted to the canvas size that results.
 */
#include "FigureImage.h"
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The worked example, computed and drawn.
QString WorkedExample()
{
    return TraverseExampleScript() + QStringLiteral("click 画图按钮1\n");
}

// A, B, P1, P2, P3, C, D: east horizontal, north vertical.
const FigureValues Traverse = {{1000, 1000},        {1150, 1200},     {1399.988, 1249.991}, {1649.984, 1179.986},
                               {1899.985, 1299.994}, {2150, 1350},     {2300, 1500}};

// The caller owns the folder, so the PNG still exists when it is loaded. A failed run or any
// message box is recorded as a failure, but the image is still returned, and it is null if nothing
// was written.
QImage Figure(const QString& extraLines, QTemporaryDir& folder)
{
    const QString png = folder.filePath("figure.png");
    const ScriptResult r = RunScript(WorkedExample() + extraLines + "picture " + png + "\n");
    EXPECT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_TRUE(r.Messages().isEmpty());
    return QImage(png);
}

TEST(TraverseFigureE2E, SevenPointsJoinedAndNamedWithTheNorthMark)
{
    QTemporaryDir folder;
    const QImage image = Figure({}, folder);
    ASSERT_EQ(image.size(), QSize(592, 311));
    // Traverse lists east first, so the grid's B at X 1200.000, Y 1150.000 appears here as {1150,
    // 1200}.
    const auto points = FittedPositions(Traverse, image.width(), image.height());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(CircleAt(image, points[i])) << "point " << i;
        const QPoint p = points[i].toPoint();
        // Each name is looked for in a 20×8 box starting 6 px right of and 9 px above its point.
        EXPECT_TRUE(InkIn(image, QRect(p.x() + 6, p.y() - 9, 20, 8))) << "name of point " << i;
    }
    // The azimuth leaving each station, 10 px right of and above its name.
    for (size_t i = 1; i + 2 < points.size(); ++i)
        EXPECT_TRUE(InkIn(image, QRect(points[i].toPoint() + QPoint(30, -19), QSize(20, 6)))) << "azimuth " << i;
    // Ink at the midpoint of P1 and P2 (indices 2 and 3) shows that the points are joined by a
    // line, not only marked.
    const QPointF mid = (points[2] + points[3]) / 2;
    EXPECT_TRUE(InkIn(image, QRect(mid.toPoint() - QPoint(1, 1), QSize(3, 3))));
    // The north mark sits in the 12 px square at 12,12, while the 10 px corner stays blank because
    // no frame is drawn before a zoom.
    EXPECT_TRUE(InkIn(image, QRect(12, 12, 12, 12)));
    EXPECT_FALSE(InkIn(image, QRect(0, 0, 10, 10)));
}

TEST(TraverseFigureE2E, CoordinateLabelsStandBelowEveryPoint)
{
    QTemporaryDir folder;
    const QImage image = Figure("click 标坐标按钮\n", folder);
    const auto points = FittedPositions(Traverse, image.width(), image.height());
    // Each label is looked for in a 30×8 box 6 px right of and 18 px below its point.
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(InkIn(image, QRect(points[i].toPoint() + QPoint(6, 18), QSize(30, 8)))) << "Y= of point " << i;
}

// A notch forward with the pointer on P2: P2 stays, A and D move 6 % farther from it.
TEST(TraverseFigureE2E, AWheelNotchZoomsAboutThePointUnderThePointer)
{
    QTemporaryDir folder;
    const auto before = FittedPositions(Traverse, 592, 311);
    // Index 3 is P2 in the order A, B, P1, P2, P3, C, D.
    const QPoint pivot = before[3].toPoint();
    const QImage image = Figure(QStringLiteral("wheel 1 %1 %2\n").arg(pivot.x()).arg(pivot.y()), folder);
    EXPECT_TRUE(CircleAt(image, before[3]));
    for (size_t i : {size_t{0}, size_t{6}}) {
        // A point 100 px from the pivot should land 106 px away along the same line, and its old
        // place must be empty.
        const QPointF zoomed = QPointF(pivot) + (before[i] - QPointF(pivot)) * 1.06;
        EXPECT_TRUE(CircleAt(image, zoomed)) << "point " << i;
        EXPECT_FALSE(CircleAt(image, before[i])) << "point " << i;
    }
    // The notch adds a frame along the top and left edges.
    EXPECT_TRUE(Ink(image, 300, 0));
    EXPECT_TRUE(Ink(image, 0, 150));
}

}  // namespace

namespace {

TEST(TraverseFigureE2E, SavePictureWritesTheCanvasAsABmp)
{
    QTemporaryDir folder;
    const QString bmp = folder.filePath("traverse.bmp");
    // The answer command presets the file name that the save question receives, and the click then
    // writes the BMP there.
    const ScriptResult r = RunScript(WorkedExample() + "answer file " + bmp + "\nclick 保存CAD\n");
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "成功保存了文件");
    const QImage image(bmp, "BMP");
    ASSERT_EQ(image.size(), QSize(592, 311));
    // The BMP keeps the 592×311 canvas, with P2 at its fitted place.
    EXPECT_TRUE(CircleAt(image, FittedPositions(Traverse, 592, 311)[3]));
}

}  // namespace

namespace {

TEST(TraverseFigureE2E, FullScreenRedrawsAtTheEnlargedSizeAndExitReturns)
{
    QTemporaryDir folder;
    const QString big = folder.filePath("big.png");
    const QString back = folder.filePath("back.png");
    const ScriptResult r = RunScript(WorkedExample() + "click 全屏\npicture " + big +
                                     "\nclick 退屏\npicture " + back + "\n");
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    const QImage enlarged(big);
    // In full screen the canvas is 1004×673, and all seven points are refitted to it.
    ASSERT_EQ(enlarged.size(), QSize(1004, 673));
    for (const QPointF& p : FittedPositions(Traverse, 1004, 673))
        EXPECT_TRUE(CircleAt(enlarged, p));
    const QImage returned(back);
    // After leaving full screen the canvas is 592×319, and A is checked at the position fitted to
    // that size.
    ASSERT_EQ(returned.size(), QSize(592, 319));
    EXPECT_TRUE(CircleAt(returned, FittedPositions(Traverse, 592, 319)[0]));
}

}  // namespace
