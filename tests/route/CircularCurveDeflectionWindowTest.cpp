/*
 * Tests the circular-curve deflection window's table. The inputs sit in row 2, columns 2, 4, 6 and
 * 8: interval, radius, arc length and start chainage. Headers are in row 3, and each stake gets a
 * row from row 4 with chainage, chord and the two deflection texts. A successful compute plays
 * ClickSound and shows no message. A refused compute shows one message and, depending on the
 * input, either cuts the table to its headers, keeps the earlier table, or leaves the whole grid
 * as it was.
 */
#include "route/CircularCurveDeflectionWindow.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"
#include "SheetSnapshot.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Fixture = WindowFixture<CircularCurveDeflectionWindow>;

// Writes the four input cells only; nothing is computed until OnComputeClicked runs.
void Type(Fixture& f, const char* interval, const char* radius, const char* length, const char* start)
{
    f.Set(2, 2, interval);
    f.Set(2, 4, radius);
    f.Set(2, 6, length);
    f.Set(2, 8, start);
}

// The four cells of a table row, compared as one list so a failure shows the whole row.
QStringList Row(Fixture& f, int row)
{
    return {f.Text(row, 1), f.Text(row, 2), f.Text(row, 3), f.Text(row, 4)};
}

// The header row that every compute, including refused ones, leaves in row 3.
const QStringList Headers = {"桩号", "弦长", "偏角正拨", "偏角反拨"};

}  // namespace

TEST(CircularCurveDeflection, TemplateCells)
{
    Fixture f;
    EXPECT_EQ(f.Text(1, 1), "圆 曲 线 偏 角 法 放 样");
    EXPECT_EQ(f.Text(2, 1), "桩距（弧长）：");
    EXPECT_EQ(f.Text(2, 3), "圆曲线半径R：");
    EXPECT_EQ(f.Text(2, 5), "圆曲线弧长L：");
    EXPECT_EQ(f.Text(2, 7), "起点桩号：");
    EXPECT_EQ(f.grid().Style(2, 8).textColour, 0x0000FF);
    EXPECT_EQ(f.grid().Style(2, 6).fontSize, 44);
    EXPECT_EQ(f.grid().ColumnWidth(1), 400);
}

// Worked numbers: a stake 20 m along a curve of R = 100 has a deflection of 20 / 200 = 0.1 rad =
// 5°43′46.5″. Its chord is 200 sin 0.1 = 19.967, and its reverse deflection is 360° minus that,
// 354°16′13.5″. The whole-circle case has L = 2πR, so its end chord is 0 and its deflection 180°.
TEST(CircularCurveDeflection, Tables)
{
    const struct {
        const char* name;
        const char* interval;
        const char* radius;
        const char* length;
        const char* start;
        std::vector<QStringList> rows;
    } cases[] = {
        // The midpoint falls between two stakes: its row comes first, then the stake's.
        {"midpoint between stakes", "20", "100", "50", "1000",
         {{"K1+20.000", "19.967", "5°43′46.5″", "354°16′13.5″"},
          {"曲中点K1+25.000", "24.935", "7°9′43.1″", "352°50′16.9″"},
          {"K1+40.000", "39.734", "11°27′33″", "348°32′27″"},
          {"终点K1+50.000", "49.481", "14°19′26.2″", "345°40′33.8″"}}},
        // The midpoint on a stake stands for it; a whole number of intervals has no end row.
        {"midpoint on a stake", "20", "100", "80", "1000",
         {{"K1+20.000", "19.967", "5°43′46.5″", "354°16′13.5″"},
          {"曲中点K1+40.000", "39.734", "11°27′33″", "348°32′27″"},
          {"K1+60.000", "59.104", "17°11′19.4″", "342°48′40.6″"},
          {"K1+80.000", "77.884", "22°55′5.9″", "337°4′54.1″"}}},
        // No stake on the curve: the midpoint row still comes before the end row.
        {"interval longer than the curve", "60", "100", "50", "1000",
         {{"曲中点K1+25.000", "24.935", "7°9′43.1″", "352°50′16.9″"},
          {"终点K1+50.000", "49.481", "14°19′26.2″", "345°40′33.8″"}}},
        {"interval longer than a short curve far along", "20", "100", "15", "987654.3215",
         {{"曲中点K987+661.822", "7.498", "2°8′54.9″", "357°51′5.1″"},
          {"终点K987+669.322", "14.986", "4°17′49.9″", "355°42′10.1″"}}},
        {"zero curve length", "20", "100", "0", "1000", {}},
        {"empty curve length: only the headers", "20", "100", "", "1000", {}},
        // Chainages from 0; the midpoint on the first stake stands for it.
        {"start at zero", "30", "200", "60", "0",
         {{"曲中点K0+30.000", "29.972", "4°17′49.9″", "355°42′10.1″"},
          {"K0+60.000", "59.775", "8°35′39.7″", "351°24′20.3″"}}},
        {"empty start chainage: from 0", "30", "200", "60", " ",
         {{"曲中点K0+30.000", "29.972", "4°17′49.9″", "355°42′10.1″"},
          {"K0+60.000", "59.775", "8°35′39.7″", "351°24′20.3″"}}},
        // The whole circle is still an arc: its end chord closes on the start.
        {"the whole circle", "31.41592654", "10", "62.83185307", "0",
         {{"曲中点K0+31.416", "20.000", "90°0′0″", "270°0′0″"}, {"K0+62.832", "0.000", "180°0′0″", "180°0′0″"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Column 1 of rows 4 to 12 is pre-filled, so the empty-cell check after the last row
        // proves the compute clears rows it does not refill.
        for (int r = 4; r <= 12; ++r)
            f.Set(r, 1, "old");
        Type(f, c.interval, c.radius, c.length, c.start);
        f.Run("OnComputeClicked");
        EXPECT_TRUE(f.ui.messages.empty());
        EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
        EXPECT_EQ(Row(f, 3), Headers);
        const int count = static_cast<int>(c.rows.size());
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(Row(f, 4 + i), c.rows[i]) << "row " << 4 + i;
        EXPECT_EQ(f.Text(4 + count, 1), "");
    }
}

// Missing or non-positive interval or radius: one message under its own caption, no sound, and the
// table cut to its headers.
TEST(CircularCurveDeflection, RefusedInputClearsTheTableAndComputesNothing)
{
    const struct {
        const char* interval;
        const char* radius;
        const char* message;
    } cases[] = {
        {"", "100", "已知数据不完整"},
        {"20", "", "已知数据不完整"},
        {"0", "100", "桩距和半径必须大于零"},
        {"20", "-100", "桩距和半径必须大于零"},
        {"-20", "100", "桩距和半径必须大于零"},
    };
    for (const auto& c : cases) {
        Fixture f;
        Type(f, "20", "100", "50", "1000");
        f.Run("OnComputeClicked");
        f.ui.messages.clear();
        f.ui.sounds.clear();
        Type(f, c.interval, c.radius, "50", "1000");
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.interval << " " << c.radius;
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{QString::fromUtf8(c.message), 0, "请填写好已知数据"}));
        EXPECT_TRUE(f.ui.sounds.isEmpty());
        EXPECT_EQ(Row(f, 3), Headers);
        EXPECT_EQ(f.Text(4, 1), "");
    }
}

// An unreadable or impossible cell is named by row and column with AlertSound, and the earlier
// table stays. "1OO" holds letters, and an arc of 80 exceeds a circumference of 2π·10 ≈ 62.83.
TEST(CircularCurveDeflection, ACellThatIsRefusedNamesItAndLeavesTheTable)
{
    const struct {
        const char* cells[4];
        const char* message;
    } cases[] = {
        {{"abc", "100", "50", "1000"}, "第2行第2列的数字看不懂啊，请填写数字，例如 1234.567！！！"},
        {{"20", "100", "50", "K1+000"}, "第2行第8列的数字看不懂啊，请填写数字，例如 1234.567！！！"},
        {{"20", "10", "80", "1000"}, "第2行第6列的圆曲线弧长比整个圆周还长，没法算啊，请检查弧长和半径！！！"},
        {{"20", "1OO", "50", "1000"}, "第2行第4列的数字看不懂啊，请填写数字，例如 1234.567！！！"},
    };
    for (const auto& c : cases) {
        Fixture f;
        Type(f, "20", "100", "50", "1000");
        f.Run("OnComputeClicked");
        const QStringList before = Row(f, 4);
        f.ui.messages.clear();
        f.ui.sounds.clear();
        Type(f, c.cells[0], c.cells[1], c.cells[2], c.cells[3]);
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.message;
        EXPECT_EQ(f.ui.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
        EXPECT_EQ(Row(f, 4), before) << "the earlier table stays";
    }
}

namespace {

// A chainage text of the table back in metres, with its prefix.
std::pair<QString, double> Chainage(const QString& text)
{
    // Splits e.g. "曲中点K1+25.000" into the prefix up to and including K, "曲中点K", and 1 * 1000 + 25
    // = 1025 metres.
    const qsizetype k = text.indexOf('K');
    const qsizetype plus = text.indexOf('+');
    return {text.left(k + 1), text.mid(k + 1, plus - k - 1).toDouble() * 1000 + text.mid(plus + 1).toDouble()};
}

}  // namespace

// Whatever the start, every stake a whole number of intervals from the start
// up to the end has its row (one on the midpoint stands in its row), then the
// end, unless the last stake is the end.
TEST(CircularCurveDeflection, EveryWholeStakeUpToTheEndHasItsRow)
{
    // The small fractional intervals are where rounding could drop or repeat a stake.
    const struct {
        double interval, radius, length;
    } curves[] = {{20, 100, 50}, {20, 100, 80}, {2.2, 50, 6.6}, {0.2, 30, 0.6}};
    for (const char* start : {"1015", "1000.5", "999.9"}) {
        for (const auto& c : curves) {
            SCOPED_TRACE(std::string(start) + " " + std::to_string(c.length));
            Fixture f;
            Type(f, QByteArray::number(c.interval).constData(), QByteArray::number(c.radius).constData(),
                 QByteArray::number(c.length).constData(), start);
            f.Run("OnComputeClicked");
            const double zy = std::atof(start);
            // The curve's midpoint chainage, half the length past the start.
            const double qz = zy + c.length / 2;
            std::vector<std::pair<QString, double>> want;
            bool midpoint = false;
            // The 1e-9 slack keeps a stake that lands exactly on the end, e.g. 4 * 20 = 80, in the
            // list.
            for (int k = 1; k * c.interval <= c.length + 1e-9; ++k) {
                const double stake = zy + k * c.interval;
                // The midpoint row goes before the first stake at or past it, and replaces that
                // stake when they coincide: for interval 20, length 80 and start 1000 both fall at
                // 1040, giving one 曲中点 row.
                if (!midpoint && stake >= qz - 1e-9) {
                    want.emplace_back("曲中点K", qz);
                    midpoint = true;
                    if (std::fabs(stake - qz) < 1e-9)
                        continue;
                }
                want.emplace_back("K", stake);
            }
            // The end row is added unless the last stake already lies on the end.
            if (want.empty() || std::fabs(want.back().second - (zy + c.length)) > 1e-9)
                want.emplace_back("终点K", zy + c.length);
            std::vector<std::pair<QString, double>> got;
            // The table is read down to its first empty chainage cell.
            for (int r = 4; !f.Text(r, 1).isEmpty(); ++r)
                got.push_back(Chainage(f.Text(r, 1)));
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].first, want[i].first) << i;
                // A tolerance of 5e-4 covers the table's three decimals.
                EXPECT_NEAR(got[i].second, want[i].second, 5e-4) << i;
            }
        }
    }
}

// Inputs whose table the sheet cannot hold, or whose numbers leave the range
// of the computation, are refused before anything is written.
TEST(CircularCurveDeflection, HostileInputsAreRefusedUntouched)
{
    const struct {
        const char* name;
        const char* interval;
        const char* radius;
        const char* length;
        const char* start;
        const char* message;
        const char* sound;
    } cases[] = {
        {"curve length 1e12", "20", "1e12", "1e12", "1000", "桩数过多", "AlertSound"},
        {"a start whose millimetre a double cannot hold", "20", "100", "50", "1e13", "第4行数值太大", "AlertSound"},
        {"interval 2e-7", "2e-7", "100", "50", "1000", "桩数过多", "AlertSound"},
        // The chords of a radius past the range of numbers.
        {"radius 1e308", "20", "1e308", "50", "1000", "第4行数值太大", "AlertSound"},
        {"all inputs 1e308", "1e308", "1e308", "1e308", "1e308", "第4行数值太大", "AlertSound"},
        // Rows 4-6 (stake, midpoint, stake on 1e12) are in range, the end row is not.
        {"the end beyond the range", "20", "100", "50", "999999999960", "第7行数值太大", "AlertSound"},
        // No such arc: the row it names is the length's.
        {"length 1e308 on a radius of 1", "20", "1", "1e308", "1000", "第2行第6列的圆曲线弧长比整个圆周还长", "AlertSound"},
        {"an arc just longer than its circle", "20", "10", "62.832", "1000", "第2行第6列的圆曲线弧长比整个圆周还长",
         "AlertSound"},
        {"a negative length", "20", "100", "-50", "1000", "第2行第6列的圆曲线弧长不能为负数", "AlertSound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // A valid table is written first and its sound is cleared, so only the refusal's sound and
        // any partial write are seen.
        Type(f, "20", "100", "50", "1000");
        f.Run("OnComputeClicked");
        f.ui.sounds.clear();
        Type(f, c.interval, c.radius, c.length, c.start);
        // The snapshot follows the typing, so the typed inputs themselves don't count as changes.
        const SheetSnapshot before(f.grid());
        f.Run("OnComputeClicked");
        EXPECT_TRUE(RefusedWith(f.ui, c.message, c.sound));
        EXPECT_TRUE(before.Unchanged(f.grid()));
    }
}
