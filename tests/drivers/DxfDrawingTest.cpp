/*
 * Checks the DXF writer on its own: DxfFile turns a list of entities into file bytes, a test
 * reader parses them back, and each test compares group values, header extents or text with what
 * went in. DxfTextValue is checked directly for the escaped bytes written for a text, and
 * DxfDrawingExtents for the box a reader would zoom to.
 */
#include "support/DxfTestReader.h"
#include "drivers/standins/DxfDrawing.h"

#include <gtest/gtest.h>

namespace {

// Compares each coordinate within 1e-6, so a value such as 2050.123456789 must keep at least six
// decimals through writing and reading.
void ExpectPoint(const DxfReadPoint& read, const DxfPoint& expected)
{
    EXPECT_NEAR(read.x, expected.x, 1e-6);
    EXPECT_NEAR(read.y, expected.y, 1e-6);
    EXPECT_NEAR(read.z, expected.z, 1e-6);
}

}  // namespace

TEST(DxfDrawingTest, EveryEntityReadsBack)
{
    // One entity of each kind; the line's end carries nine decimals and the text mixes Chinese
    // with ASCII.
    const std::vector<DxfEntity> entities = {
        DxfLine{{2000, 1000, 0}, {2050.123456789, 1086.6, 0}},
        DxfCircle{{-3.25, 4.5, 0}, 0.5},
        DxfArc{{10, 20, 0}, 7.5, 30, 300.25},
        DxfPolyline{{{1, 2, 0}, {3, 4, 0}, {5, -6, 0}}},
        DxfText{"第1点", {2001, 1001, 0}, 2.5},
    };
    const DxfReadFile file = ReadDxf(DxfFile(entities));
    ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
    EXPECT_EQ(file.version, "AC1009");
    ASSERT_EQ(file.entities.size(), 5u);

    const DxfReadEntity& line = file.entities[0];
    EXPECT_EQ(line.type, "LINE");
    ExpectPoint(line.Point(10), {2000, 1000, 0});
    ExpectPoint(line.Point(11), {2050.123456789, 1086.6, 0});

    const DxfReadEntity& circle = file.entities[1];
    EXPECT_EQ(circle.type, "CIRCLE");
    ExpectPoint(circle.Point(10), {-3.25, 4.5, 0});
    EXPECT_DOUBLE_EQ(circle.Number(40), 0.5);

    const DxfReadEntity& arc = file.entities[2];
    EXPECT_EQ(arc.type, "ARC");
    ExpectPoint(arc.Point(10), {10, 20, 0});
    EXPECT_DOUBLE_EQ(arc.Number(40), 7.5);
    EXPECT_DOUBLE_EQ(arc.Number(50), 30);
    EXPECT_DOUBLE_EQ(arc.Number(51), 300.25);

    const DxfReadEntity& polyline = file.entities[3];
    EXPECT_EQ(polyline.type, "POLYLINE");
    // Group 66 of 1 says vertices follow the polyline; group 70 is 0 for this flat one, against 8
    // in the next test.
    EXPECT_DOUBLE_EQ(polyline.Number(66), 1);
    EXPECT_DOUBLE_EQ(polyline.Number(70), 0);
    ASSERT_EQ(polyline.vertices.size(), 3u);
    ExpectPoint(polyline.vertices[2], {5, -6, 0});

    const DxfReadEntity& text = file.entities[4];
    EXPECT_EQ(text.type, "TEXT");
    EXPECT_EQ(text.Text(), "第1点");
    EXPECT_DOUBLE_EQ(text.Number(40), 2.5);
    ExpectPoint(text.Point(10), {2001, 1001, 0});

    // Extents: the circle reaches left to x = -3.75, the polyline down to
    // y = -6; the line's end is the top right corner.
    ExpectPoint(file.header.at("$EXTMIN"), {-3.75, -6, 0});
    ExpectPoint(file.header.at("$EXTMAX"), {2050.123456789, 1086.6, 0});
}

TEST(DxfDrawingTest, PolylineOffThePlaneIsThreeDimensional)
{
    // One vertex at z = 5 is enough to make the whole polyline three-dimensional.
    const DxfReadFile file = ReadDxf(DxfFile({DxfPolyline{{{0, 0, 0}, {1, 1, 5}}}}));
    ASSERT_EQ(file.entities.size(), 1u);
    EXPECT_DOUBLE_EQ(file.entities[0].Number(70), 8);
    ExpectPoint(file.entities[0].vertices[1], {1, 1, 5});
}

TEST(DxfDrawingTest, EmptyDrawingIsAValidFile)
{
    const DxfReadFile file = ReadDxf(DxfFile({}));
    EXPECT_TRUE(file.error.isEmpty()) << file.error.toStdString();
    EXPECT_TRUE(file.entities.empty());
}

TEST(DxfDrawingTest, TextValuesStayOnOneAsciiLine)
{
    struct Case {
        QString text;
        QByteArray value;
        QString readBack;
    };
    // Each case gives the text, the exact bytes written and what a reader shows. Non-ASCII
    // characters become \U+ hex escapes, control characters are dropped, and a backslash is itself
    // escaped so typed escape text reads back literally. Runs of percent signs are expanded while
    // a lone one stays as it is.
    const Case cases[] = {
        {"北", "\\U+5317", "北"},
        {"起点处： K0+000", "\\U+8D77\\U+70B9\\U+5904\\U+FF1A K0+000", "起点处： K0+000"},
        {"30°15′20″", "30\\U+00B015\\U+203220\\U+2033", "30°15′20″"},
        {"a\r\nb\tc\x7f" "d", "abcd", "abcd"},
        {"C:\\U+0041", "C:\\U+005CU+0041", "C:\\U+0041"},
        // %%c, %%d, %%p are CAD control codes: typed, they must show as typed.
        {"100%%c", "100%%%%c", "100%%c"},
        {"%%%", "%%%%%%%", "%%%"},
        {"5% K0+20", "5% K0+20", "5% K0+20"},
        // One escape for a character beyond the basic plane, not two surrogates.
        {"\U0001F600点", "\\U+0001F600\\U+70B9", "\U0001F600点"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The bytes must match exactly, and a whole file holding the text must read back to the
        // shown form.
        EXPECT_EQ(DxfTextValue(c.text), c.value);
        const DxfReadFile file = ReadDxf(DxfFile({DxfText{c.text, {0, 0, 0}, 2}}));
        ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
        ASSERT_EQ(file.entities.size(), 1u);
        EXPECT_EQ(file.entities[0].Text(), c.readBack);
    }
}

// The extents a CAD program zooms to: an arc only as far as it sweeps, a
// text over its characters (a Chinese one an em wide, others half).
TEST(DxfDrawingTest, ExtentsFollowArcSweepsAndTextBoxes)
{
    struct Case {
        const char* what;
        DxfEntity entity;
        DxfPoint min;
        DxfPoint max;
    };
    // Worked: the quarter arc's ends are (10, 0) and (0, 10). The arc across 0° reaches x = 10
    // there, and its ends lie at 10·cos 10° ≈ 9.848 with y = ±10·sin 10° ≈ ±1.736. The 30° to
    // 300.25° arc passes 90°, 180° and 270°, so it spans 7.5 each way from (10, 20) except on the
    // right, where its start gives 10 + 7.5·cos 30° ≈ 16.495. For the texts, 北 adds 2 at height 2,
    // and 终点K1 adds 2 + 2 + 1 + 1 = 6.
    const Case cases[] = {
        {"quarter arc", DxfArc{{0, 0, 0}, 10, 0, 90}, {0, 0, 0}, {10, 10, 0}},
        {"arc over the x axis", DxfArc{{0, 0, 0}, 10, 350, 10}, {9.8480775, -1.7364818, 0}, {10, 1.7364818, 0}},
        {"arc of three quarters", DxfArc{{10, 20, 0}, 7.5, 30, 300.25}, {2.5, 12.5, 0}, {16.4951905, 27.5, 0}},
        {"Chinese text", DxfText{"北", {5, 5, 0}, 2}, {5, 5, 0}, {7, 7, 0}},
        {"mixed text", DxfText{"终点K1", {0, 0, 0}, 2}, {0, 0, 0}, {6, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DxfExtents extents = DxfDrawingExtents({c.entity});
        EXPECT_TRUE(extents.any);
        ExpectPoint(DxfReadPoint{extents.min.x, extents.min.y, 0}, {c.min.x, c.min.y, 0});
        ExpectPoint(DxfReadPoint{extents.max.x, extents.max.y, 0}, {c.max.x, c.max.y, 0});
    }
}
