#include "support/CadTestFixture.h"
#include "support/EzdxfReading.h"
#include "drivers/standins/StandinFiles.h"
#include "platform/SafeFiles.h"
#include "platform/Numbers.h"
#include "platform/ScriptedUi.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <limits>
#include <malloc.h>
#include <thread>

namespace {

// Builds the three-double point array the Add methods take; z defaults to 0, so Point(1, 1) sends
// {1, 1, 0}.
AutomationVariant Point(double x, double y, double z = 0)
{
    return AutomationVariant::DoubleArray({x, y, z});
}

class DrawingProgramTest : public DrawingProgramFixture {
protected:
    void SetUp() override
    {
        DrawingProgramFixture::SetUp();
        // The base fixture's SetUp runs first; an ASSERT failing here ends the test before its
        // body, so every test may rely on both objects being set.
        app = AutomationRegistry::Create("Autocad.Application.16");
        ASSERT_FALSE(app.IsEmpty());
        // Model space is reached through the active document, the same path a client script takes.
        modelSpace = app.Get("ActiveDocument").ToObject().Get("ModelSpace").ToObject();
        ASSERT_FALSE(modelSpace.IsEmpty());
    }

    AutomationObject app;
    AutomationObject modelSpace;
};

}  // namespace

TEST_F(DrawingProgramTest, OneRunningInstanceUnderBothProgIds)
{
    // Create and both Attach forms return the one running instance, while a ProgId of another
    // version finds nothing.
    EXPECT_EQ(AutomationRegistry::Create("Autocad.Application.16"), app);
    EXPECT_EQ(AutomationRegistry::Attach("Autocad.Application.16"), app);
    EXPECT_EQ(AutomationRegistry::Attach("Autocad.Application"), app);
    EXPECT_TRUE(AutomationRegistry::Attach("Autocad.Application.17").IsEmpty());
    EXPECT_TRUE(app.Get("Version").ToText().startsWith("16"));

    // The program starts hidden; setting the lower-case name and reading the capitalised one shows
    // that property names match without regard to case.
    EXPECT_FALSE(app.Get("Visible").ToBool());
    EXPECT_TRUE(app.Set("visible", true));
    EXPECT_TRUE(app.Get("Visible").ToBool());
    EXPECT_EQ(app.Get("WindowState").ToInt(), 1);
    EXPECT_TRUE(app.Set("WindowState", 2));
    // A WindowState of 9 is refused and leaves the earlier value 2 in place.
    EXPECT_FALSE(app.Set("WindowState", 9));
    EXPECT_EQ(app.Get("WindowState").ToInt(), 2);
}

TEST_F(DrawingProgramTest, EntitiesAccumulateAndEachZoomRewritesTheDrawing)
{
    // Nothing reaches disk until ZoomExtents, which writes every entity added so far.
    EXPECT_FALSE(modelSpace.Call("AddLine", {Point(0, 0), Point(1, 1)}).ToObject().IsEmpty());
    EXPECT_FALSE(app.Call("ZoomExtents").IsError());
    EXPECT_EQ(ReadDrawing().entities.size(), 1u);

    modelSpace.Call("AddCircle", {Point(5, 5), 0.5});
    app.Call("ZoomExtents");
    EXPECT_EQ(ReadDrawing().entities.size(), 2u);
    // The second zoom rewrote the same file, so the written list names Drawing 1 just once.
    EXPECT_EQ(WrittenStandinFiles().count(DrawingPath(1)), 1);

    // A new program run starts a new drawing beside the old one.
    DrawingProgram::EndRunningInstance();
    // The new run must be a different object; its zoom writes Drawing 2 empty while Drawing 1
    // keeps its two entities.
    const AutomationObject next = AutomationRegistry::Create("Autocad.Application.16");
    EXPECT_FALSE(next == app);
    next.Call("ZoomExtents");
    EXPECT_TRUE(ReadDrawing(2).entities.empty());
    EXPECT_EQ(ReadDrawing(1).entities.size(), 2u);
    EXPECT_TRUE(WrittenStandinFiles().contains(DrawingPath(2)));
}

TEST_F(DrawingProgramTest, BadArgumentsAddNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* method;
        AutomationArgs args;
    };
    // Each case holds one fault: a two-value point, a missing argument, a NaN or infinite number,
    // a zero or negative size, a text where a number goes or the reverse, an empty point, or a
    // flat array that is empty or whose length does not fit whole vertices.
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
        {"AddPolyline", {AutomationVariant::DoubleArray({})}},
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
    // Every call above has failed, yet the zoom must still write a valid drawing, one with no
    // entities.
    app.Call("ZoomExtents");
    EXPECT_TRUE(ReadDrawing().entities.empty());
}

TEST_F(DrawingProgramTest, ArcAnglesInDegreesWithinOneTurn)
{
    // Angles go in as radians and come out in degrees within one turn: -π/2 is -90°, which plus
    // 360 gives 270; 3π is 540°, which less 360 gives 180.
    modelSpace.Call("AddArc", {Point(1, 2), 3.0, -Pi / 2, 3 * Pi});
    // Four doubles give two two-dimensional vertices, (1, 2) and (3, 4).
    modelSpace.Call("AddLightWeightPolyline", {AutomationVariant::DoubleArray({1, 2, 3, 4})});
    app.Call("ZoomExtents");
    const DxfReadFile file = ReadDrawing();
    ASSERT_EQ(file.entities.size(), 2u);
    // DXF groups 50 and 51 hold the arc's start and end angles.
    EXPECT_NEAR(file.entities[0].Number(50), 270, 1e-9);
    EXPECT_NEAR(file.entities[0].Number(51), 180, 1e-9);
    ASSERT_EQ(file.entities[1].vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(file.entities[1].vertices[1].x, 3);
    EXPECT_DOUBLE_EQ(file.entities[1].vertices[1].y, 4);
}

TEST_F(DrawingProgramTest, UtilityMakesArraysOfDoublesOnly)
{
    const AutomationObject utility = app.Get("ActiveDocument").ToObject().Get("Utility").ToObject();
    // CreateTypedArray fills its first argument by reference; with type 5 the integer 2 among the
    // values comes back as a double.
    AutomationArgs args{AutomationVariant(), 5, 1.5, 2, -3.0};
    EXPECT_FALSE(utility.CallByRef("CreateTypedArray", args).IsError());
    EXPECT_EQ(args[0].ToDoubleArray(), (std::vector<double>{1.5, 2, -3}));

    AutomationArgs texts{AutomationVariant(), 8, 1.0};
    // Type 8 is refused, as is any element that is not a number; a refused call leaves the out
    // argument empty.
    EXPECT_TRUE(utility.CallByRef("CreateTypedArray", texts).IsError());
    AutomationArgs notNumbers{AutomationVariant(), 5, "x"};
    EXPECT_TRUE(utility.CallByRef("CreateTypedArray", notNumbers).IsError());
    EXPECT_TRUE(notNumbers[0].IsEmpty());
}

TEST_F(DrawingProgramTest, UnwritableFolderFailsTheZoomAndKeepsTheDrawing)
{
    ScriptedUi ui;
    SetStandinMessages(&ui);
    // A regular file standing where the output folder should be makes every write under it fail.
    const QString blocker = QDir(folder.path()).filePath("a file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    DrawingProgram::SetOutputFolder(blocker);
    modelSpace.Call("AddLine", {Point(0, 0), Point(1, 1)});
    EXPECT_TRUE(app.Call("ZoomExtents").IsError());
    // The message sink is cleared before the checks, so a failing ASSERT cannot leave it pointing
    // at the local ui.
    SetStandinMessages(nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(blocker)) << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].caption, "错误");

    // With the real folder restored, the kept line is written on the next zoom, so a failed write
    // loses no entities.
    DrawingProgram::SetOutputFolder(folder.path());
    EXPECT_FALSE(app.Call("ZoomExtents").IsError());
    EXPECT_EQ(ReadDrawing().entities.size(), 1u);
}

// A user opens the drawing in another CAD program, adds to it and saves:
// the next drawing goes to a new file and the user's stays as they saved it.
TEST_F(DrawingProgramTest, AFileTheUserSavedOverIsLeftAloneAndANewDrawingStarts)
{
    // EzdxfMissing names whatever is lacking to run the Python ezdxf editor below; empty means it
    // can run.
    const QString missing = EzdxfMissing();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    modelSpace.Call("AddLine", {Point(0, 0), Point(10, 10)});
    app.Call("ZoomExtents");
    app.Call("ZoomExtents");  // unchanged on disk: rewritten in place
    // One file so far: the second zoom found it unchanged and rewrote it in place.
    ASSERT_EQ(WrittenStandinFiles(), QStringList{DrawingPath(1)});

    QProcess editor;
    // A separate python3 process plays the other CAD program: it reads the drawing with ezdxf,
    // adds a circle and saves over the same path.
    editor.start("/usr/bin/python3",
                 {"-c", "import sys, ezdxf; d = ezdxf.readfile(sys.argv[1]); "
                        "d.modelspace().add_circle((3, 4), 2); d.saveas(sys.argv[1])",
                  DrawingPath(1)});
    // Waits up to 60 s; on a non-zero exit, standard error shows why the edit failed.
    ASSERT_TRUE(editor.waitForFinished(60000));
    ASSERT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    // The user's bytes are kept to compare against after the program's next writes.
    const QByteArray saved = [&] {
        QFile file(DrawingPath(1));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    modelSpace.Call("AddText", {"第2点", Point(20, 20), 2.0});
    // Both later zooms go to Drawing 2, which holds only the text and line added after the user's
    // save.
    EXPECT_FALSE(app.Call("ZoomExtents").IsError());
    modelSpace.Call("AddLine", {Point(20, 20), Point(30, 30)});
    EXPECT_FALSE(app.Call("ZoomExtents").IsError());

    QFile first(DrawingPath(1));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // Drawing 1 must match the user's save byte for byte.
    EXPECT_EQ(first.readAll(), saved);
    const std::vector<DxfReadEntity> next = ReadDrawing(2).entities;
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].Text(), "第2点");
    EXPECT_EQ(next[1].type, "LINE");
    EXPECT_EQ(WrittenStandinFiles(), (QStringList{DrawingPath(1), DrawingPath(2)}));
}

// Names taken by another running copy of the program (or anything else)
// are never written over, however many copies name their files at once, and
// each name holds the file that was given it.
TEST(StandinFiles, NewFilesNeverShareANameOrTakeAnother)
{
    // One name is taken before the threads start, with content that must survive.
    QTemporaryDir folder;
    QFile taken(folder.filePath("Drawing1.dxf"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's");
    taken.close();

    // The threads share the main heap: an arena of their own would stay
    // behind as memory the address-space tests of this program cannot bound.
    mallopt(M_ARENA_MAX, 1);
    // Each thread writes its own index, so every file can be matched to the thread that was given
    // its name.
    std::vector<QString> named(16);
    std::vector<std::thread> copies;
    for (int k = 0; k < 16; ++k)
        copies.emplace_back([&, k] {
            QString why;
            named[k] = SaveNewFile(
                folder.path(), "Drawing%1.dxf",
                [k](FileReplacement& file, QString*) { return file.Write(QByteArray::number(k)); }, &why);
        });
    for (std::thread& copy : copies)
        copy.join();
    // Sixteen distinct non-empty names, none of them the taken one, show that no two threads got
    // the same name.
    const QSet<QString> distinct(named.begin(), named.end());
    EXPECT_EQ(distinct.size(), 16);
    EXPECT_FALSE(distinct.contains(taken.fileName()));
    EXPECT_FALSE(distinct.contains(QString()));
    for (int k = 0; k < 16; ++k) {
        QFile file(named[k]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray::number(k));
    }
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "someone else's");
    // Sixteen new files plus the taken one, hidden entries included, so no temporary file is left
    // behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 17);
}

// A file whose writing fails is never named: the folder stays as it was.
TEST(StandinFiles, AFailedNewFileLeavesNothing)
{
    QTemporaryDir folder;
    QString why;
    // The writer puts bytes in the replacement and then reports failure with a reason.
    const QString named = SaveNewFile(
        folder.path(), "工作簿%1.xlsx",
        [](FileReplacement& file, QString* reason) {
            file.Write("half");
            *reason = "cancelled";
            return false;
        },
        &why);
    EXPECT_TRUE(named.isEmpty());
    // The reason comes back prefixed by the folder in native separators and a newline.
    EXPECT_EQ(why, QDir::toNativeSeparators(folder.path()) + "\ncancelled");
    // Even the partly written bytes are gone: the folder holds no entry.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A drawing that no application on the desktop opens is still named to the
// user, with its folder.
TEST_F(DrawingProgramTest, ADrawingNoApplicationOpensIsNamedWithItsFolder)
{
    QTemporaryDir tools;
    QFile query(tools.filePath("xdg-mime"));
    ASSERT_TRUE(query.open(QIODevice::WriteOnly));
    query.write("#!/bin/sh\nexit 0\n");  // knows no application for any type
    query.close();
    query.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Putting the tools folder first makes this script shadow any system xdg-mime until PATH is
    // restored below.
    qputenv("PATH", QFile::encodeName(tools.path()) + ":" + path);
    ScriptedUi ui;
    SetStandinMessages(&ui);
    // Opening files is allowed only around this zoom; the zoom still succeeds although no
    // application takes the drawing.
    DrawingProgram::SetOpeningFilesAllowed(true);
    app.Set("Visible", true);
    modelSpace.Call("AddLine", {Point(0, 0), Point(1, 1)});
    EXPECT_FALSE(app.Call("ZoomExtents").IsError());
    DrawingProgram::SetOpeningFilesAllowed(false);
    SetStandinMessages(nullptr);
    qputenv("PATH", path);

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains("Drawing1.dxf")) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].text.contains(folder.path())) << ui.messages[0].text.toStdString();
    // The drawing is saved: a notice, not a warning.
    EXPECT_EQ(ui.messages[0].code, MessageCode::Information);
    // No sound goes with the notice.
    EXPECT_TRUE(ui.sounds.isEmpty());
    EXPECT_EQ(ReadDrawing().entities.size(), 1u);
}

// A drawing cancelled part way deletes what it added: the model space counts
// its entities and hands each out by index; a deleted one is gone from the file.
TEST_F(DrawingProgramTest, EntitiesAreCountedAndDeletedByIndex)
{
    // Three lines at y = 0, 1 and 2 get indices 0 to 2.
    for (int i = 0; i < 3; ++i)
        modelSpace.Call("AddLine", {Point(0, i), Point(1, i)});
    EXPECT_EQ(modelSpace.Get("Count").ToInt(), 3);
    // Indices outside 0 to Count - 1, on either side, are errors.
    EXPECT_TRUE(modelSpace.Call("Item", {3}).IsError());
    EXPECT_TRUE(modelSpace.Call("Item", {-1}).IsError());
    const AutomationObject last = modelSpace.Call("Item", {2}).ToObject();
    EXPECT_FALSE(last.Call("Delete").IsError());
    EXPECT_TRUE(last.Call("Delete").IsError()) << "deleted once";
    EXPECT_EQ(modelSpace.Get("Count").ToInt(), 2);
    EXPECT_FALSE(app.Call("ZoomExtents").IsError());
    const auto lines = ReadDrawing().entities;
    ASSERT_EQ(lines.size(), 2u);
    // Deleting index 2 removed the y = 2 line, so the last line written starts at y = 1.
    EXPECT_EQ(lines[1].Point(10).y, 1);
}
