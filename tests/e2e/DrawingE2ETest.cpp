// Each tool's drawing command through lanhe-script on its worked example:
// the DXF file the drawing program writes, parsed back entity by entity.

#include "drivers/standins/DrawingProgram.h"
#include "support/DrawingEntities.h"
#include "support/EzdxfReading.h"
#include "support/LibreCadPage.h"
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three forward rows are chained head to tail: 100 m at 30° from X 1000, Y 2000, then 50 m at 90°
// and 20 m at 180°, each from the previous end. The drawing menu runs after the compute.
const char* const ForwardScript = R"(open ForwardCalcWindow
set 3 1 1000
set 3 2 2000
set 3 3 100
set 3 4 30°0′0″
set 4 1 1086.603
set 4 2 2050
set 4 3 50
set 4 4 90°0′0″
set 5 1 1086.603
set 5 2 2100
set 5 3 20
set 5 4 180°0′0″
click 点此计算
menu 画图/外部CAD画图
)";

// Row 4's A is typed after the compute: it has no B to draw.
const char* const ForwardUncomputedRowScript = R"(open ForwardCalcWindow
set 3 1 1000
set 3 2 2000
set 3 3 100
set 3 4 30°0′0″
click 点此计算
set 4 1 1100
set 4 2 2100
menu 画图/外部CAD画图
)";

// The inverse of the forward example's row 3, so its drawing must match that row's.
const char* const InverseScript = R"(open InverseCalcWindow
set 3 1 1000
set 3 2 2000
set 3 3 1086.603
set 3 4 2050
click 点此计算
menu 画图/外部CAD画图
)";

// A straight section due east from X 1000, Y 2000. It is computed, drawn, and then labelled with
// coordinates through the second menu item.
const char* const StraightScript = R"(open StraightSectionWindow
set 3 2 1000
set 3 3 2000
set 3 4 90°0′0″
set 3 5 1000
set 3 6 20
set 3 7 3
set 3 8 5
set 3 9 6
click 点此计算
menu 画图/外部CAD画图
menu 画图/标注CAD坐标
)";

// Two runs due east, the second from the first's end: K0+0 ... K0+50, K0+50 ... K0+80.
const char* const ArbitraryScript = R"(open ArbitraryCurveWindow
set 3 1 0
set 3 2 50
set 3 3 1000
set 3 4 2000
set 5 1 0
set 5 2 0
set 5 3 20
set 5 4 90°0′0″
click 点此计算
set 3 1 50
set 3 2 80
set 3 4 2050
click 点此计算
menu 画CAD图/用外部CAD画图显示
menu 画CAD图/在CAD图中标注各点坐标
)";

// Radius 300, transition 60, interval 20, ZH at 1000 and a 30° deflection. These are the inputs
// behind the composite entities expected below.
const char* const CompositeScript = R"(open CompositeCurveWindow
set 2 2 300
set 2 4 60
set 2 6 20
set 2 8 1000
set 2 10 20
set 3 10 30°0′0″
click 点此计算
menu 画图/外部CAD画图
)";

// Interval 20 on an arc of 50 with radius 100, from chainage 1000. The menu text here writes cad
// in lower case, unlike the other tools.
const char* const CircularScript = R"(open CircularCurveDeflectionWindow
set 2 2 20
set 2 4 100
set 2 6 50
set 2 8 1000
click 点此计算
menu 画图/外部cad画图
)";

// Every script's run is a new program run with a new drawing.
class DrawingE2E : public ::testing::Test {
protected:
    // Ends any drawing program a test left running, so that no drawing carries over into the next
    // test.
    void TearDown() override { DrawingProgram::EndRunningInstance(); }

    // The one drawing the script wrote into the output folder, as the
    // transcript lists it.
    static QString RunToDrawing(const QString& script, const QString& outputFolder)
    {
        // Ending the instance first makes each script open a new drawing, which is why each run
        // expects Drawing1.dxf.
        DrawingProgram::EndRunningInstance();
        const ScriptResult r = RunScript(script, outputFolder);
        // Each drawing run must finish without an error and without a message box.
        EXPECT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
        EXPECT_TRUE(r.Messages().isEmpty());
        QStringList files;
        // Only files under this run's output folder count. Other files in the transcript are
        // ignored.
        for (const QJsonValue& f : r.transcript["files"].toArray())
            if (f.toString().startsWith(outputFolder))
                files << f.toString();
        // Exactly one file is expected, at 岚禾图形/Drawing1.dxf below the output folder.
        EXPECT_EQ(files, QStringList{QDir(outputFolder).filePath("岚禾图形/Drawing1.dxf")});
        // value(0) gives an empty string when nothing was written, so the caller's read fails
        // instead of indexing past the list.
        return files.value(0);
    }
};

// Row 3 of the forward example, as both point-pair tools draw it.
const std::vector<ExpectedEntity> OneSegmentWithItsNorthArrow{
    Expect::Line(2000, 1000, 2050, 1086.603),
    Expect::Circle(2000, 1000, 0.5),
    Expect::Circle(2050, 1086.603, 0.5),
    Expect::Text("第1点", 2001, 1001, 2),
    Expect::Text("第2点", 2051, 1087.603, 2),
    Expect::Line(1998, 1000, 1998, 1006),
    Expect::Line(1997, 1004, 1998, 1006),
    Expect::Line(1999, 1004, 1998, 1006),
    Expect::Text("北", 1994, 1000, 2),
};

}  // namespace

TEST_F(DrawingE2E, EachToolDrawsItsWorkedExample)
{
    // Each case names a script and the entities its DXF must hold. Points are drawn with Y as the
    // drawing's x and X as its y. Row 3 of the forward example ends at Y 2000 + 100 sin 30° =
    // 2050, X 1000 + 100 cos 30° = 1086.603, so it is drawn at (2050, 1086.603). Its name goes 1
    // unit up and right, and the north arrow stands 2 units west of the first point.
    const struct {
        // The name also serves as the SCOPED_TRACE label, so a failure names its case.
        const char* name;
        // A script is either a literal or the traverse worked example with its drawing menu
        // appended.
        QString script;
        // In the composite case, the transition stake at 20 m lies at x = 20 − 20⁵ / (40 × 300² ×
        // 60²) = 19.999753 and y = 20³ / (6 × 300 × 60) = 0.074074 in the ZH tangent frame. In the
        // circular case, the stake at arc l stands at l / 100 rad around the origin. K1+20.000
        // therefore lies at (100 cos 0.2, 100 sin 0.2) = (98.0067, 19.8670).
        std::vector<ExpectedEntity> entities;
    } cases[] = {
        {"forward, three rows", ForwardScript, {
            Expect::Line(2000, 1000, 2050, 1086.603),
            Expect::Circle(2000, 1000, 0.5),
            Expect::Circle(2050, 1086.603, 0.5),
            Expect::Text("第1点", 2001, 1001, 2),
            Expect::Text("第2点", 2051, 1087.603, 2),
            Expect::Line(2050, 1086.603, 2100, 1086.603),
            Expect::Circle(2050, 1086.603, 0.5),
            Expect::Circle(2100, 1086.603, 0.5),
            Expect::Text("第2点", 2051, 1087.603, 2),
            Expect::Text("第3点", 2101, 1087.603, 2),
            Expect::Line(2100, 1086.603, 2100, 1066.603),
            Expect::Circle(2100, 1086.603, 0.5),
            Expect::Circle(2100, 1066.603, 0.5),
            Expect::Text("第3点", 2101, 1087.603, 2),
            Expect::Text("第4点", 2101, 1067.603, 2),
            Expect::Line(1998, 1000, 1998, 1006),
            Expect::Line(1997, 1004, 1998, 1006),
            Expect::Line(1999, 1004, 1998, 1006),
            Expect::Text("北", 1994, 1000, 2),
        }},
        {"forward, a row without results", ForwardUncomputedRowScript, OneSegmentWithItsNorthArrow},

        {"inverse: east along the drawing's x, as the forward tool", InverseScript, OneSegmentWithItsNorthArrow},

        {"traverse, five stations", TraverseExampleScript() + "menu 画CAD图/外部CAD图形显示\n", {
            Expect::Polyline({{994.5, 996.5}, {1005.5, 996.5}, {1000, 1005.5}, {994.5, 996.5}}),
            Expect::Text("已知点A", 1018, 1000, 2),
            Expect::Polyline({{1144.5, 1196.5}, {1155.5, 1196.5}, {1150, 1205.5}, {1144.5, 1196.5}}),
            Expect::Text("已知点B", 1168, 1200, 2),
            Expect::Polyline({{2144.5, 1346.5}, {2155.5, 1346.5}, {2150, 1355.5}, {2144.5, 1346.5}}),
            Expect::Text("已知点C", 2168, 1350, 2),
            Expect::Polyline({{2294.5, 1496.5}, {2305.5, 1496.5}, {2300, 1505.5}, {2294.5, 1496.5}}),
            Expect::Text("已知点D", 2318, 1500, 2),
            Expect::Line(1150, 1200, 1000, 1000),
            Expect::Line(2300, 1500, 2150, 1350),
            Expect::Line(1150, 1200, 1399.988, 1249.991),
            Expect::Text("221°49′22.6″", 1168, 1215, 2),
            Expect::Line(1399.988, 1249.991, 1649.984, 1179.986),
            Expect::Circle(1399.988, 1249.991, 5),
            Expect::Text("第1点", 1381.988, 1234.991, 2),
            Expect::Text("206°57′2.8″", 1417.988, 1264.991, 2),
            Expect::Line(1649.984, 1179.986, 1899.985, 1299.994),
            Expect::Circle(1649.984, 1179.986, 5),
            Expect::Text("第2点", 1631.984, 1164.986, 2),
            Expect::Text("138°43′8.3″", 1667.984, 1194.986, 2),
            Expect::Line(1899.985, 1299.994, 2150, 1350),
            Expect::Circle(1899.985, 1299.994, 5),
            Expect::Text("第3点", 1881.985, 1284.994, 2),
            Expect::Text("194°19′54.9″", 1917.985, 1314.994, 2),
            Expect::Text("146°18′41.8″", 2168, 1365, 2),
            Expect::Text("北", 1145, 1202, 2),
            Expect::Polyline({{1143, 1202}, {1143, 1207}, {1142, 1205}, {1143, 1207}, {1144, 1205}}),
        }},
        {"straight section with its coordinate texts", StraightScript, {
            Expect::Circle(2000, 1000, 0.5),
            Expect::Line(2000, 1000, 2020, 1000),
            Expect::Circle(2020, 1000, 0.5),
            Expect::Line(2020, 1000, 2040, 1000),
            Expect::Circle(2040, 1000, 0.5),
            Expect::Line(2040, 1000, 2060, 1000),
            Expect::Circle(2060, 1000, 0.5),
            Expect::Text("北", 1995, 1002, 2),
            Expect::Text("起点处： K1+000", 2000.4, 1000.4, 2),
            Expect::Polyline({{1993, 1002}, {1993, 1007}, {1992, 1005}, {1993, 1007}, {1994, 1005}}),
            Expect::Text("K1+20", 2020.4, 1000.4, 2),
            Expect::Text("K1+40", 2040.4, 1000.4, 2),
            Expect::Text("终点处： K1+60", 2060.4, 1000.4, 2),
            Expect::Text("X=1000", 2000.4, 999, 2),
            Expect::Text("Y=2000", 2000.4, 997.6, 2),
            Expect::Text("X=1000", 2020.4, 999, 2),
            Expect::Text("Y=2020", 2020.4, 997.6, 2),
            Expect::Text("X=1000", 2040.4, 999, 2),
            Expect::Text("Y=2040", 2040.4, 997.6, 2),
            Expect::Text("X=1000", 2060.4, 999, 2),
            Expect::Text("Y=2060", 2060.4, 997.6, 2),
        }},
        {"arbitrary alignment, two runs, with coordinate texts", ArbitraryScript, {
            Expect::Polyline({{2000, 1000}, {2020, 1000}, {2040, 1000}, {2050, 1000}, {2060, 1000}, {2080, 1000}}),
            Expect::Circle(2000, 1000, 0.5),
            Expect::Text("北", 1995, 1002, 8),
            Expect::Text("起点处： K0+0", 2000.4, 1000.4, 2),
            Expect::Polyline({{1993, 1002}, {1993, 1007}, {1992, 1005}, {1993, 1007}, {1994, 1005}}),
            Expect::Circle(2020, 1000, 0.5),
            Expect::Text("K0+20", 2020.4, 1000.4, 2),
            Expect::Circle(2040, 1000, 0.5),
            Expect::Text("K0+40", 2040.4, 1000.4, 2),
            Expect::Circle(2050, 1000, 0.5),
            Expect::Text("K0+50", 2050.4, 1000.4, 2),
            Expect::Circle(2060, 1000, 0.5),
            Expect::Text("K0+60", 2060.4, 1000.4, 2),
            Expect::Circle(2080, 1000, 0.5),
            Expect::Text("终点处： K0+80", 2080.4, 1000.4, 2),
            Expect::Text("X=1000", 2000.4, 999, 2),
            Expect::Text("Y=2000", 2000.4, 997.6, 2),
            Expect::Text("X=1000", 2020.4, 999, 2),
            Expect::Text("Y=2020", 2020.4, 997.6, 2),
            Expect::Text("X=1000", 2040.4, 999, 2),
            Expect::Text("Y=2040", 2040.4, 997.6, 2),
            Expect::Text("X=1000", 2050.4, 999, 2),
            Expect::Text("Y=2050", 2050.4, 997.6, 2),
            Expect::Text("X=1000", 2060.4, 999, 2),
            Expect::Text("Y=2060", 2060.4, 997.6, 2),
            Expect::Text("X=1000", 2080.4, 999, 2),
            Expect::Text("Y=2080", 2080.4, 997.6, 2),
        }},
        // The transition stakes at their clothoid points; the whole stake 1060
        // is HY itself. The tangents meet at the intersection point, 110.509 m from ZH.
        {"composite curve", CompositeScript, {
            Expect::Circle(0, 0, 0.5),
            Expect::Line(0, 0, 19.999753088, 0.074073421),
            Expect::Circle(19.999753088, 0.074073421, 0.5),
            Expect::Line(19.999753088, 0.074073421, 39.992099488, 0.592508987),
            Expect::Circle(39.992099488, 0.592508987, 0.5),
            Expect::Line(39.992099488, 0.592508987, 59.940027771, 1.998571883),
            Expect::Circle(59.940027771, 1.998571883, 0.5),
            Expect::Text("北", -5, 2, 2),
            Expect::Text("直缓点： 1000", 0.4, 0.4, 2),
            Expect::Polyline({{-7, 2}, {-7, 7}, {-8, 5}, {-7, 7}, {-6, 5}}),
            Expect::Text("1020.000", 20.399753088, 0.474073421, 2),
            Expect::Text("1040.000", 40.392099488, 0.992508987, 2),
            Expect::Text("缓圆点： 1060", 60.340027771, 2.398571883, 2),
            // The arc leaves HY along the transition's tangent there, through the arc stakes.
            Expect::Arc(29.990002791, 300.499821468, 300, 275.729577946, 285.000035072),
            Expect::Text("1080.000", 80.158842585, 5.056851998, 2),
            Expect::Text("1100.000", 99.756544468, 9.029502842, 2),
            Expect::Text("曲中点：1108.540", 108.03589371, 11.122121115, 2),
            Expect::Line(0, 0, 120.508687263, 0),
            Expect::Line(110.508687263, 0, 301.915348281, 110.50868726),
            Expect::Text("转角= 30°0′0″", 112.508687263, 0.3, 2),
        }},
        // The compute keeps a row for the stake at 1040 beyond the midpoint;
        // each row stands at its central angle, twice its deflection.
        {"circular curve", CircularScript, {
            Expect::Circle(98.006654052, 19.866951491, 0.5),
            Expect::Text("K1+20.000", 100.006654052, 19.866951491, 2),
            Expect::Circle(96.891242359, 24.74039519, 0.5),
            Expect::Text("曲中点K1+25.000", 98.891242359, 24.74039519, 2),
            Expect::Circle(92.106084769, 38.941868837, 0.5),
            Expect::Text("K1+40.000", 94.106084769, 38.941868837, 2),
            Expect::Circle(87.758256915, 47.942552531, 0.5),
            Expect::Text("终点K1+50.000", 89.758256915, 47.942552531, 2),
            Expect::Line(100, 0, 100, 24.740395191),
            Expect::Line(100, 24.740395191, 99, 22.740395191),
            Expect::Line(100, 24.740395191, 101, 22.740395191),
            Expect::Text("偏角为各点与本线之夹角", 96, 27.740395191, 2),
            Expect::Arc(0, 0, 100, 0, 28.647888889),
            Expect::Circle(100, 0, 0.5),
            Expect::Text("起点处：1000", 102, 0, 2),
        }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own temporary folder and a new drawing.
        const QTemporaryDir folder;
        const QString path = RunToDrawing(c.script, folder.path());
        const std::optional<DxfReadFile> file = ReadDxfFile(path);
        ASSERT_TRUE(file.has_value());
        // A non-empty error carries the reader's complaint into the failure message.
        EXPECT_TRUE(file->error.isEmpty()) << file->error.toStdString();
        // AC1009 is the DXF header code of the R12 format.
        EXPECT_EQ(file->version, "AC1009");
        // SameEntities compares the parsed entities with the expected list for the case.
        EXPECT_TRUE(SameEntities(file->entities, c.entities));
    }
}

namespace {

// The six scripts that end in a drawing. The traverse script is built at run time and added by
// EveryToolsScript.
const char* const EveryDrawingScript[] = {ForwardScript, InverseScript, StraightScript, ArbitraryScript,
                                          CompositeScript, CircularScript};

QStringList EveryToolsScript()
{
    // The traverse worked example, with its drawing menu appended, comes first, making seven
    // scripts in all.
    QStringList scripts{TraverseExampleScript() + "menu 画CAD图/外部CAD图形显示\n"};
    for (const char* script : EveryDrawingScript)
        scripts << QString::fromUtf8(script);
    return scripts;
}

QPointF At(const QJsonValue& point)
{
    // Reads a JSON [x, y] pair as a point.
    return {point[0].toDouble(), point[1].toDouble()};
}

// What a CAD program must show of the drawing: every entity, with texts
// from their insertion point up to their height, at least.
QRectF Inner(const QJsonObject& reading)
{
    QRectF box;
    const QJsonArray geometry = reading["geometry"].toArray();
    // The geometry array holds two corners of the box around everything drawn. With no geometry,
    // the box stays null and the texts alone make it.
    if (!geometry.isEmpty())
        box = QRectF(At(geometry[0]), At(geometry[1]));
    for (const QJsonValue& t : reading["texts"].toArray()) {
        const QPointF at = At(t["at"]);
        // Each text adds only a sliver at its insertion point, as tall as its height. This is the
        // least a reader must show, whatever the text's width.
        box |= QRectF(at, QSizeF(1e-9, t["height"].toDouble()));
    }
    return box;
}

// The most a text can take: every character a full em.
QRectF Outer(const QJsonObject& reading)
{
    QRectF box = Inner(reading);
    for (const QJsonValue& t : reading["texts"].toArray()) {
        const double height = t["height"].toDouble();
        // Each text is widened to its height once per character, counted in UCS-4 so that a
        // Chinese character counts once. A 5-character text of height 2 takes 10 by 2.
        box |= QRectF(At(t["at"]), QSizeF(height * t["text"].toString().toUcs4().size(), height));
    }
    // A 5% margin on each side: a box of 100 by 50 grows to 110 by 55.
    return box.marginsAdded(QMarginsF(box.width(), box.height(), box.width(), box.height()) * 0.05);
}

bool Holds(const QRectF& outer, const QRectF& inner)
{
    // The slack lets an edge that matches up to rounding still count as held.
    constexpr double Slack = 1e-6;
    return inner.left() >= outer.left() - Slack && inner.right() <= outer.right() + Slack &&
           inner.top() >= outer.top() - Slack && inner.bottom() <= outer.bottom() + Slack;
}

}  // namespace

// An independent reader on every tool's drawing: ezdxf audits it clean,
// reads every text as the program wrote it in the Chinese text style, and
// finds the header's extents around everything drawn and not much beyond,
// with the opening view centred on them.
TEST_F(DrawingE2E, EzdxfReadsEveryToolsDrawingWithItsExtentsAndTexts)
{
    const QString missing = EzdxfMissing();
    // Without ezdxf the test stops, with the reason that EzdxfMissing gives.
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    const QTemporaryDir root;
    QStringList paths;
    std::map<QString, QStringList> texts;
    for (const QString& script : EveryToolsScript()) {
        // Each script writes into its own numbered subfolder, 0, 1, 2 and so on, so each drawing
        // has a distinct path to key the readings by.
        const QString folder = QDir(root.path()).filePath(QString::number(paths.size()));
        const QString path = RunToDrawing(script, folder);
        paths << path;
        // The texts as the project's own reader finds them, which ezdxf's reading must match in
        // the same order.
        texts[path] = TextsOf(ReadDxfFile(path).value().entities);
    }
    // One ezdxf call reads every drawing, and the result is keyed by path.
    const QJsonObject readings = ReadWithEzdxf(paths);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QJsonObject reading = readings[path].toObject();
        ASSERT_FALSE(reading.isEmpty());
        EXPECT_TRUE(reading["errors"].toArray().isEmpty()) << QJsonDocument(reading["errors"].toArray()).toJson().toStdString();
        QStringList read;
        for (const QJsonValue& t : reading["texts"].toArray()) {
            read << t["text"].toString();
            // Every text's style must resolve to txt.shx, with gbcbig.shx as its big font.
            EXPECT_EQ(t["font"].toArray(), (QJsonArray{"txt.shx", "gbcbig.shx"})) << t["style"].toString().toStdString();
        }
        EXPECT_EQ(read, texts[path]);
        // At least one text must contain a CJK unified ideograph in U+4E00 to U+9FFF.
        EXPECT_FALSE(read.filter(QRegularExpression("[\\x{4e00}-\\x{9fff}]")).isEmpty());

        const QJsonArray extents = reading["extents"].toArray();
        const QRectF header(At(extents[0]), At(extents[1]));
        // The header extents must enclose everything drawn and every text's insertion and height.
        EXPECT_TRUE(Holds(header, Inner(reading)));
        // The extents must also stay inside the texts at a full em per character, plus 5%.
        EXPECT_TRUE(Holds(Outer(reading), header));
        const QJsonArray view = reading["view"].toArray();
        ASSERT_EQ(view.size(), 2);
        // The opening view's centre must lie on the centre of the extents, to within 1e-6.
        EXPECT_NEAR(At(view[0]).x(), header.center().x(), 1e-6);
        EXPECT_NEAR(At(view[0]).y(), header.center().y(), 1e-6);
        // The view's second value must be at least the extents' height.
        EXPECT_GE(view[1].toDouble(), header.height());
    }
}

// Every tool's drawing holds lines, circles, arcs or polylines and Chinese
// texts; LibreCAD renders each of them.
TEST_F(DrawingE2E, ARealCadReaderRendersTheDrawings)
{
    const QString missing = LibreCadMissing();
    // Without LibreCAD the test stops, with the reason that LibreCadMissing gives.
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    for (const QString& script : EveryToolsScript()) {
        const QTemporaryDir folder;
        const QString path = RunToDrawing(script, folder.path());
        // LibreCadInk renders the drawing to the page path. A result above 100 counts as a drawing
        // that was actually rendered.
        EXPECT_GT(LibreCadInk(path, QDir(folder.path()).filePath("page")), 100) << script.toStdString();
    }
}

// Coordinate labels with no drawing to put them in: the user is told once,
// not once for every stake.
TEST_F(DrawingE2E, CoordinateLabelsBeforeAnyDrawingSayOnceThatThereIsNoDrawingProgram)
{
    const QTemporaryDir root;
    QString script = QString::fromUtf8(StraightScript);
    // Dropping the drawing command leaves only the coordinate-label menu to run.
    script.remove(QStringLiteral("menu 画图/外部CAD画图\n"));
    // No drawing program may be running, so the labels have no drawing to go into.
    DrawingProgram::EndRunningInstance();
    const ScriptResult r = RunScript(script, root.path());
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // The four stakes together raise exactly one message.
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "请先运行CAD程序！");
    // No file is written at all.
    EXPECT_TRUE(r.transcript["files"].toArray().isEmpty());
}

// Where the drawings' folder cannot be made the user is told so, and no
// file is reported as written.
TEST_F(DrawingE2E, AFolderThatCannotBeMadeIsNamedInAMessage)
{
    const QTemporaryDir root;
    // A plain file named 岚禾图形 occupies the place where the drawings' folder would be made.
    QFile blocker(QDir(root.path()).filePath("岚禾图形"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DrawingProgram::EndRunningInstance();
    const ScriptResult r = RunScript(QString::fromUtf8(InverseScript), root.path());
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    ASSERT_EQ(r.Messages().size(), 1);
    const QJsonObject message = r.Messages()[0].toObject();
    EXPECT_TRUE(message["text"].toString().startsWith("图形文件写入失败！")) << message["text"].toString().toStdString();
    // The message names the path that could not be made, which is the blocking file's own path.
    EXPECT_TRUE(message["text"].toString().contains(blocker.fileName())) << message["text"].toString().toStdString();
    EXPECT_EQ(message["caption"].toString(), "错误");
    // The error also plays the alert sound.
    EXPECT_TRUE(r.transcript["sounds"].toArray().contains("AlertSound"));
    // No file is reported as written.
    EXPECT_TRUE(r.transcript["files"].toArray().isEmpty());
}
