#include "support/CadTestFixture.h"
#include "platform/Numbers.h"

#include <QFile>
#include <limits>

namespace {

AutomationVariant Point(double x, double y, double z = 0)
{
    return AutomationVariant::DoubleArray({x, y, z});
}

class DrawingProgramTest : public DrawingProgramFixture {
protected:
    void SetUp() override
    {
        DrawingProgramFixture::SetUp();
        app = AutomationRegistry::Create("Autocad.Application.16");
        ASSERT_FALSE(app.IsEmpty());
        modelSpace = app.Get("ActiveDocument").ToObject().Get("ModelSpace").ToObject();
        ASSERT_FALSE(modelSpace.IsEmpty());
    }

    AutomationObject app;
    AutomationObject modelSpace;
};

}  // namespace

TEST_F(DrawingProgramTest, OneRunningInstanceUnderBothProgIds)
{
    EXPECT_EQ(AutomationRegistry::Create("Autocad.Application.16"), app);
    EXPECT_EQ(AutomationRegistry::Attach("Autocad.Application.16"), app);
    EXPECT_EQ(AutomationRegistry::Attach("Autocad.Application"), app);
    EXPECT_TRUE(AutomationRegistry::Attach("Autocad.Application.17").IsEmpty());
    EXPECT_TRUE(app.Get("Version").ToText().startsWith("16"));

    EXPECT_FALSE(app.Get("Visible").ToBool());
    EXPECT_TRUE(app.Set("visible", true));
    EXPECT_TRUE(app.Get("Visible").ToBool());
    EXPECT_EQ(app.Get("WindowState").ToInt(), 1);
    EXPECT_TRUE(app.Set("WindowState", 2));
    EXPECT_FALSE(app.Set("WindowState", 9));
    EXPECT_EQ(app.Get("WindowState").ToInt(), 2);
}

TEST_F(DrawingProgramTest, EntitiesAccumulateAndEachZoomRewritesTheDrawing)
{
    EXPECT_FALSE(modelSpace.Call("AddLine", {Point(0, 0), Point(1, 1)}).ToObject().IsEmpty());
    EXPECT_FALSE(app.Call("ZoomExtents").IsError());
    EXPECT_EQ(ReadDrawing().entities.size(), 1u);

    modelSpace.Call("AddCircle", {Point(5, 5), 0.5});
    app.Call("ZoomExtents");
    EXPECT_EQ(ReadDrawing().entities.size(), 2u);
    EXPECT_EQ(DrawingProgram::WrittenFiles().count(DrawingPath(1)), 1);

    // A new program run starts a new drawing beside the old one.
    DrawingProgram::EndRunningInstance();
    const AutomationObject next = AutomationRegistry::Create("Autocad.Application.16");
    EXPECT_FALSE(next == app);
    next.Call("ZoomExtents");
    EXPECT_TRUE(ReadDrawing(2).entities.empty());
    EXPECT_EQ(ReadDrawing(1).entities.size(), 2u);
    EXPECT_TRUE(DrawingProgram::WrittenFiles().contains(DrawingPath(2)));
}

TEST_F(DrawingProgramTest, BadArgumentsAddNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* method;
        AutomationArgs args;
    };
    const Case cases[] = {
        {"AddLine", {AutomationVariant::DoubleArray({0, 0}), Point(1, 1)}},
        {"AddLine", {Point(0, 0)}},
        {"AddLine", {Point(0, nan), Point(1, 1)}},
        {"AddCircle", {Point(0, 0), 0.0}},
        {"AddCircle", {Point(0, 0), -1.0}},
        {"AddCircle", {Point(0, 0), nan}},
        {"AddCircle", {Point(0, 0), "1"}},
        {"AddArc", {Point(0, 0), 1.0, 0.0}},
        {"AddArc", {Point(0, 0), 1.0, 0.0, std::numeric_limits<double>::infinity()}},
        {"AddPolyline", {AutomationVariant::DoubleArray({0, 0, 0, 1})}},
        {"AddPolyline", {AutomationVariant::DoubleArray({0, 0, 0})}},
        {"AddLightWeightPolyline", {AutomationVariant::DoubleArray({0, 0, 1})}},
        {"AddText", {"a", Point(0, 0), 0.0}},
        {"AddText", {5, Point(0, 0), 2.0}},
        {"AddText", {"a", AutomationVariant(), 2.0}},
        {"AddSpline", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_TRUE(modelSpace.Call(c.method, c.args).IsError());
    }
    app.Call("ZoomExtents");
    EXPECT_TRUE(ReadDrawing().entities.empty());
}

TEST_F(DrawingProgramTest, ArcAnglesInDegreesWithinOneTurn)
{
    modelSpace.Call("AddArc", {Point(1, 2), 3.0, -Pi / 2, 3 * Pi});
    modelSpace.Call("AddLightWeightPolyline", {AutomationVariant::DoubleArray({1, 2, 3, 4})});
    app.Call("ZoomExtents");
    const DxfReadFile file = ReadDrawing();
    ASSERT_EQ(file.entities.size(), 2u);
    EXPECT_NEAR(file.entities[0].Number(50), 270, 1e-9);
    EXPECT_NEAR(file.entities[0].Number(51), 180, 1e-9);
    ASSERT_EQ(file.entities[1].vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(file.entities[1].vertices[1].x, 3);
    EXPECT_DOUBLE_EQ(file.entities[1].vertices[1].y, 4);
}

TEST_F(DrawingProgramTest, UtilityMakesArraysOfDoublesOnly)
{
    const AutomationObject utility = app.Get("ActiveDocument").ToObject().Get("Utility").ToObject();
    AutomationArgs args{AutomationVariant(), 5, 1.5, 2, -3.0};
    EXPECT_FALSE(utility.CallByRef("CreateTypedArray", args).IsError());
    EXPECT_EQ(args[0].ToDoubleArray(), (std::vector<double>{1.5, 2, -3}));

    AutomationArgs texts{AutomationVariant(), 8, 1.0};
    EXPECT_TRUE(utility.CallByRef("CreateTypedArray", texts).IsError());
    AutomationArgs notNumbers{AutomationVariant(), 5, "x"};
    EXPECT_TRUE(utility.CallByRef("CreateTypedArray", notNumbers).IsError());
    EXPECT_TRUE(notNumbers[0].IsEmpty());
}

TEST_F(DrawingProgramTest, UnwritableFolderFailsTheZoomAndKeepsTheDrawing)
{
    const QString blocker = QDir(folder.path()).filePath("a file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    DrawingProgram::SetOutputFolder(blocker);
    modelSpace.Call("AddLine", {Point(0, 0), Point(1, 1)});
    EXPECT_TRUE(app.Call("ZoomExtents").IsError());

    DrawingProgram::SetOutputFolder(folder.path());
    EXPECT_FALSE(app.Call("ZoomExtents").IsError());
    EXPECT_EQ(ReadDrawing().entities.size(), 1u);
}
