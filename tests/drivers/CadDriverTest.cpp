/*
 * Tests CadDriver against the drawing program that DrawingProgramFixture registers under versioned
 * prog ids; the fixture's running drawing is read back as DXF. The tests cover connecting and
 * starting with an optional release, reading the running version, adding entities to model space,
 * zooming, and how object slots and copies hold references. The driver reports each failure as a
 * plain text message through a ScriptedUi, so tests compare the ordered list of message texts and
 * add no waits or dialogs.
 */
#include "support/CadTestFixture.h"
#include "drivers/CadDriver.h"
#include "platform/Numbers.h"
#include "platform/ScriptedUi.h"

#include <QStringList>
#include <limits>

namespace {

// These are the exact texts the driver shows; the tests compare them string for string.
const QString NotInstalled = "您的系统未安装AUTOCAD软件！";
const QString VersionNotInstalled = "您的系统未安装相应版本的AUTOCAD软件！";
const QString StartFailed = "运行CAD程序失败！";
const QString RunFirst = "请先运行CAD程序！";
const QString RunVersionFirst = "请先运行相应版本的CAD程序！";
const QString RadiusError = "数据错误，不允许半径小于或等于0！";

// A release-17 program whose version text does not begin with its release.
class OddVersionProgram : public AutomationServer {
public:
    // Version is the only property this program answers; any other name gives an error. Its
    // version text R17.1 does not begin with a release number.
    AutomationVariant GetProperty(const QString& name, const AutomationArgs&) override
    {
        return AutomationNameIs(name, "Version") ? AutomationVariant("R17.1") : AutomationVariant::Error();
    }
};

class CadDriverTest : public DrawingProgramFixture {
protected:
    // Every driver message is text only: code 0, no caption.
    QStringList Messages() const
    {
        // Collects the message texts in order while checking that each one carries code 0 and an
        // empty caption.
        QStringList texts;
        for (const ShownMessage& m : ui.messages) {
            EXPECT_EQ(m.code, 0);
            EXPECT_TRUE(m.caption.isEmpty());
            texts << m.text;
        }
        return texts;
    }
    // Creating through the release-16 prog id runs an instance, which the cases below treat as
    // release 16 running.
    AutomationObject Start() { return AutomationRegistry::Create("Autocad.Application.16"); }

    ScriptedUi ui;
    CadDriver cad;
};

}  // namespace

TEST_F(CadDriverTest, ConnectOrStartCases)
{
    struct Case {
        const char* name;
        bool registered;
        bool running;
        std::optional<QString> version;
        bool start;
        QStringList messages;
        bool connected;
    };
    // Worked cases: with nothing installed, a start attempt shows two messages. Asking for release
    // 17 fails even while release 16 runs, because only the requested release counts.
    const Case cases[] = {
        {"not installed, start", false, false, std::nullopt, true, {NotInstalled, StartFailed}, false},
        {"not installed, no start", false, false, std::nullopt, false, {RunFirst}, false},
        {"installed, start", true, false, std::nullopt, true, {}, true},
        {"installed, no start", true, false, std::nullopt, false, {RunFirst}, false},
        {"running, no start", true, true, std::nullopt, false, {}, true},
        {"release 16 asked, start", true, false, QString("16"), true, {}, true},
        {"release 17 asked, start", true, false, QString("17"), true, {VersionNotInstalled, StartFailed}, false},
        {"release 17 asked while 16 runs", true, true, QString("17"), true, {VersionNotInstalled, StartFailed}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first ends any running instance and sets the registration itself, so the
        // outcome does not depend on the previous case.
        DrawingProgram::EndRunningInstance();
        if (c.registered)
            DrawingProgram::Register();
        else
            DrawingProgram::Unregister();
        if (c.running)
            Start();
        ui.messages.clear();

        // The arguments are the requested release, the visible flag (none here) and whether
        // starting is allowed.
        const AutomationObject app = cad.application.ConnectOrStart(ui, c.version, std::nullopt, c.start);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(!app.IsEmpty(), c.connected);
        if (!app.IsEmpty()) {
            // The connected application is the same object Attach returns, and without a visible
            // flag it is made visible.
            EXPECT_EQ(app, AutomationRegistry::Attach("Autocad.Application"));
            EXPECT_TRUE(app.Get("Visible").ToBool());
        }
    }
}

TEST_F(CadDriverTest, ConnectOrStartTakesTheVisibleFlag)
{
    // An explicit false visible flag leaves the started application hidden.
    const AutomationObject app = cad.application.ConnectOrStart(ui, std::nullopt, false, true);
    ASSERT_FALSE(app.IsEmpty());
    EXPECT_FALSE(app.Get("Visible").ToBool());
}

TEST_F(CadDriverTest, GetRunningApplicationCases)
{
    struct Case {
        const char* name;
        bool running;
        std::optional<QString> version;
        QStringList messages;
        bool found;
    };
    // A requested release that is not running gives the release-specific message; with no release
    // requested, the general message is shown.
    const Case cases[] = {
        {"nothing running", false, std::nullopt, {RunFirst}, false},
        {"nothing of release 16 running", false, QString("16"), {RunVersionFirst}, false},
        {"release 17 not running", true, QString("17"), {RunVersionFirst}, false},
        {"release 16 running", true, QString("16"), {}, true},
        {"any release running", true, std::nullopt, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingProgram::EndRunningInstance();
        if (c.running)
            Start();
        ui.messages.clear();
        EXPECT_EQ(cad.application.GetRunningApplication(ui, c.version).IsEmpty(), !c.found);
        EXPECT_EQ(Messages(), c.messages);
    }
    // The running version text begins with its release, and asking for a release that is not
    // running gives empty text.
    EXPECT_TRUE(cad.application.GetRunningVersion().startsWith("16"));
    EXPECT_TRUE(cad.application.GetRunningVersion(QString("17")).isEmpty());
}

TEST_F(CadDriverTest, VersionThatNamesNoReleaseIsAnError)
{
    // Only a release-17 prog id is registered, and its running object reports "R17.1".
    DrawingProgram::Unregister();
    AutomationRegistry::Register("Autocad.Application.17", "OddVersion", [] { return AutomationObject(); });
    AutomationRegistry::SetRunning("OddVersion", AutomationObject(std::make_shared<OddVersionProgram>()));

    // No release can be read from that version text, so the lookup fails with a general error
    // message.
    EXPECT_TRUE(cad.application.GetRunningApplication(ui).IsEmpty());
    EXPECT_EQ(Messages(), QStringList{"程序出错！"});

    ui.messages.clear();
    // Connecting fails twice over: first the requested-release message, then the connection
    // failure message.
    EXPECT_TRUE(cad.application.ConnectOrStart(ui, std::nullopt, true, true).IsEmpty());
    EXPECT_EQ(Messages(), (QStringList{RunVersionFirst, "连接CAD程序失败！"}));

    // These registrations are made by this test, so it removes them itself.
    AutomationRegistry::RevokeRunning("OddVersion");
    AutomationRegistry::Unregister("Autocad.Application.17");
}

TEST_F(CadDriverTest, EntitiesReachTheRunningDrawing)
{
    ASSERT_FALSE(cad.application.ConnectOrStart(ui, std::nullopt, true, true).IsEmpty());
    EXPECT_FALSE(cad.modelSpace.GetModelSpace(ui).IsEmpty());
    const auto& ms = cad.modelSpace;
    // The line runs 50 along x and 86.602540378 along y, so it is 100 long at 60 degrees; its end
    // point is read back from group 11.
    EXPECT_FALSE(ms.AddLine(ui, {2000, 1000, 0}, {2050, 1086.602540378, 0}).IsEmpty());
    EXPECT_FALSE(ms.AddCircle(ui, CadPointVariant({2000, 1000, 0}), 0.5).IsEmpty());
    // With no centre given, the circle is placed at the origin, as entity 2's x of 0 shows.
    EXPECT_FALSE(ms.AddCircle(ui, std::nullopt, 2).IsEmpty());
    // The arc's angles are passed in radians, and Pi/2 is read back from group 51 as 90 degrees.
    EXPECT_FALSE(ms.AddArc(ui, CadPoint{10, 20, 0}, 5, 0, Pi / 2).IsEmpty());
    EXPECT_FALSE(ms.AddPolyline(ui, {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}).IsEmpty());
    // The lightweight polyline is also read back with the type POLYLINE.
    EXPECT_FALSE(ms.AddLightWeightPolyline(ui, {{7, 8, 0}, {9, 10, 0}}).IsEmpty());
    EXPECT_FALSE(ms.AddText(ui, "第1点", CadPoint{2001, 1001, 0}, 2.0).IsEmpty());
    EXPECT_FALSE(ms.AddText(ui, "北", std::nullopt, 5).IsEmpty());
    // The drawing is read after the zoom; NoZoomWhileMinimised shows that the drawing is written
    // only once a zoom goes through.
    cad.application.ZoomExtents();
    EXPECT_TRUE(Messages().isEmpty());

    const DxfReadFile file = ReadDrawing();
    ASSERT_EQ(file.entities.size(), 8u);
    QStringList types;
    for (const DxfReadEntity& e : file.entities)
        types << e.type;
    EXPECT_EQ(types, (QStringList{"LINE", "CIRCLE", "CIRCLE", "ARC", "POLYLINE", "POLYLINE", "TEXT", "TEXT"}));
    EXPECT_NEAR(file.entities[0].Point(11).y, 1086.602540378, 1e-6);
    EXPECT_DOUBLE_EQ(file.entities[1].Number(40), 0.5);
    EXPECT_DOUBLE_EQ(file.entities[2].Point(10).x, 0);
    EXPECT_NEAR(file.entities[3].Number(51), 90, 1e-6);
    EXPECT_EQ(file.entities[4].vertices.size(), 3u);
    ASSERT_EQ(file.entities[5].vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(file.entities[5].vertices[1].x, 9);
    EXPECT_DOUBLE_EQ(file.entities[5].vertices[1].y, 10);
    EXPECT_EQ(file.entities[6].Text(), "第1点");
    EXPECT_DOUBLE_EQ(file.entities[6].Number(40), 2);
    EXPECT_EQ(file.entities[7].Text(), "北");
    EXPECT_DOUBLE_EQ(file.entities[7].Number(40), 5);
}

TEST_F(CadDriverTest, RadiusOfZeroOrLessIsRefused)
{
    Start();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A radius of 1e-7 and NaN are refused just like zero and negative values, each with one
    // message per call.
    for (const double radius : {0.0, 1e-7, -1.0, nan}) {
        SCOPED_TRACE(radius);
        ui.messages.clear();
        EXPECT_TRUE(cad.modelSpace.AddCircle(ui, CadPointVariant({}), radius).IsEmpty());
        EXPECT_TRUE(cad.modelSpace.AddArc(ui, CadPoint{}, radius, 0, 1).IsEmpty());
        EXPECT_EQ(Messages(), (QStringList{RadiusError, RadiusError}));
    }
    ui.messages.clear();
    EXPECT_FALSE(cad.modelSpace.AddCircle(ui, CadPointVariant({}), 0.5).IsEmpty());
    cad.application.ZoomExtents();
    EXPECT_TRUE(Messages().isEmpty());
    // Only the valid circle reaches the drawing.
    ASSERT_EQ(ReadDrawing().entities.size(), 1u);
    EXPECT_DOUBLE_EQ(ReadDrawing().entities[0].Number(40), 0.5);
}

TEST_F(CadDriverTest, WithoutTheProgramEveryStepResolvesAndAddsNothing)
{
    DrawingProgram::Unregister();
    // A drawing command's sequence: connect, model space, entities, zoom.
    EXPECT_TRUE(cad.application.ConnectOrStart(ui, std::nullopt, true, true).IsEmpty());
    EXPECT_TRUE(cad.modelSpace.GetModelSpace(ui).IsEmpty());
    EXPECT_TRUE(cad.modelSpace.AddLine(ui, {0, 0, 0}, {1, 1, 0}).IsEmpty());
    EXPECT_TRUE(cad.modelSpace.AddCircle(ui, CadPointVariant({}), 0).IsEmpty());
    EXPECT_TRUE(cad.modelSpace.AddText(ui, "北", CadPoint{}, 2).IsEmpty());
    EXPECT_TRUE(cad.modelSpace.AddPolyline(ui, {{0, 0, 0}, {1, 1, 0}}).IsEmpty());
    cad.application.ZoomExtents();
    // Every step still runs and shows its own messages. The line shows one for itself and one for
    // each of its two points. The zero-radius circle reports the missing program before the radius
    // error.
    EXPECT_EQ(Messages(), (QStringList{NotInstalled, StartFailed, RunFirst,  // connect, model space
                                       RunFirst, RunFirst, RunFirst,        // the line and its two points
                                       RunFirst, RadiusError,               // the circle
                                       RunFirst, RunFirst}));               // text, polyline
    // Nothing is written, and no written file lies under the fixture's folder.
    EXPECT_FALSE(DrawingWritten());
    EXPECT_TRUE(WrittenStandinFiles().filter(folder.path()).isEmpty());
}

TEST_F(CadDriverTest, GivenEmptyObjectsAddNothingSilently)
{
    Start();
    const AutomationObject none;
    // An empty object passed in explicitly makes each call return empty without any message.
    // Leaving the argument out instead looks up the running application.
    EXPECT_TRUE(cad.document.GetActiveDocument(ui, none).IsEmpty());
    EXPECT_TRUE(cad.modelSpace.GetModelSpace(ui, none).IsEmpty());
    EXPECT_TRUE(cad.modelSpace.AddLine(ui, {}, {1, 1, 0}, none).IsEmpty());
    EXPECT_TRUE(cad.modelSpace.AddText(ui, "a", CadPoint{}, 2, none).IsEmpty());
    cad.application.ZoomExtents(none);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_FALSE(DrawingWritten());
}

TEST_F(CadDriverTest, NoZoomWhileMinimised)
{
    const AutomationObject app = Start();
    // With WindowState 2, which the test name calls minimised, the zoom writes nothing; after the
    // state is set to 3, the zoom writes the drawing.
    app.Set("WindowState", 2);
    cad.application.ZoomExtents();
    EXPECT_FALSE(DrawingWritten());
    app.Set("WindowState", 3);
    cad.application.ZoomExtents(app);
    EXPECT_TRUE(DrawingWritten());
}

TEST_F(CadDriverTest, SlotsHoldTheApplicationUntilReleased)
{
    CadObjectSlots cadSlots;
    // The slot holds one reference to the application, on top of those counted in held.
    cadSlots.application = cad.application.ConnectOrStart(ui, std::nullopt, true, true);
    const AutomationObject app = AutomationRegistry::Attach("Autocad.Application");
    EXPECT_EQ(cadSlots.application, app);
    const long held = app.RefCount();

    // Assigning a new connection releases the slot's earlier reference, so the count stays the
    // same.
    cadSlots.application = cad.application.ConnectOrStart(ui, std::nullopt, true, true);
    EXPECT_EQ(app.RefCount(), held);  // the earlier reference was released

    // ReleaseAll drops the slot's reference and empties the slot.
    cadSlots.ReleaseAll();
    EXPECT_EQ(app.RefCount(), held - 1);
    EXPECT_TRUE(cadSlots.application.IsEmpty());
    // Releasing does not end the drawing program.
    EXPECT_EQ(AutomationRegistry::Attach("Autocad.Application"), app);
}

TEST_F(CadDriverTest, CopiedDriverOutlivesTheOriginal)
{
    // The program-wide record is replaced by assignment at start-up.
    std::optional<CadDriver> original(std::in_place);
    // Both copy construction and copy assignment are tested. The copy must keep working after the
    // original is destroyed and find the running program on its own.
    CadDriver copy = *original;
    copy = *original;
    original.reset();
    Start();
    EXPECT_FALSE(copy.modelSpace.AddText(ui, "a", CadPoint{}, 2).IsEmpty());
    EXPECT_TRUE(Messages().isEmpty());
}
