/*
 * Tests degree-minute-second text handling. This covers reading a grid cell as an angle through a
 * window's ParseDmsCell, splitting a decimal angle into DmsParts, folding azimuths into one turn,
 * and writing parts back as text. Parsing goes through WindowFixture, whose Set fills a cell and
 * whose ui records the message and sound a refusal produces; a refused cell keeps its text as
 * typed. The range checks run on two window kinds through one template. The last tests tie
 * ReadNumberText and ReadDmsText to one set of keyboard forms, so full-width digits and marks and
 * unusual blanks read alike in both.
 */
#include "control/ForwardCalcWindow.h"
#include "control/TraverseAdjustmentWindow.h"
#include "support/WindowFixture.h"
#include "platform/Numbers.h"
#include "toolframe/DmsText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

TEST(ParseDmsCell, ReadsDegreesMinutesSeconds)
{
    WindowFixture<ForwardCalcWindow> f;
    // 30°45′30″ as decimal degrees, about 30.7583, which every keyboard-form case below must read
    // as.
    const double dms = 30 + 45 / 60.0 + 30 / 3600.0;
    // Blanks inside the text are expected to be dropped, so 12 °3 4′5 6″ reads as 12°34′56″.
    // Missing parts count as zero, so marks alone or empty text give 0. Parts are not limited
    // here: 10°60′60″ adds up to 10 + 1 + 1/60 degrees.
    const struct {
        const char* text;
        double degrees;
    } cases[] = {
        {"12°34′56.7″", 12 + 34 / 60.0 + 56.7 / 3600},
        {"12 °3 4′5 6″", 12 + 34 / 60.0 + 56 / 3600.0},
        {"°′″", 0},
        {" ° ′ ″ ", 0},
        {"", 0},
        {"45′30″", 45 / 60.0 + 30 / 3600.0},
        {"45°", 45},
        {"45°30″", 45 + 30 / 3600.0},
        {"10°60′60″", 11 + 1 / 60.0},
        {"360°0′0″", 360},
        // A decimal part is read in the last unit written.
        {"30.5°", 30.5},
        {"30°15.5′", 30 + 15.5 / 60},
        {"10°0′12.75″", 10 + 12.75 / 3600},
        {"0.25′", 0.25 / 60},
        {"359.5°", 359.5},
        {"30°15.5′0″", 30 + 15.5 / 60},   // only zeros after the decimals
        {"30.°0′", 30},
        {"30.0°15′", 30.25},
        // The keyboard's marks and digits.
        {"30°45'30\"", dms},
        {"30°45’30”", dms},
        {"30°45'30''", dms},
        {"30º45′30″", dms},
        {"30°45＇30＂", dms},
        {"３０°４５′３０″", dms},
        {"30°45′30．5″", dms + 0.5 / 3600},
    };
    for (const auto& c : cases) {
        // Every case uses row 5, column 4 of one fixture, so messages from all cases pile up and
        // the check after the loop proves none was shown.
        f.Set(5, 4, QString::fromUtf8(c.text));
        const std::optional<double> angle = f.window->ParseDmsCell(5, 4);
        ASSERT_TRUE(angle.has_value()) << c.text;
        // A tolerance of 1e-12 degrees allows for the order in which the parts are summed, far
        // below a tenth of a second.
        EXPECT_NEAR(*angle, c.degrees, 1e-12) << c.text;
    }
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(ParseDmsCell, ATextThatIsNoAngleIsRefusedNamingTheCell)
{
    // Refused texts include a bare number with no mark, letters, a sign, trailing text, marks out
    // of order or doubled, several points, an exponent, and too many primes. A decimal part
    // followed by a nonzero lower unit, as in 10.5°30′, is refused too.
    for (const char* text : {"45.5", "abc°x′y″", "-5°30′0″", "30°45′30″abc", "北30°", "30″45′", "30°°", "1.2.3°",
                             "1e3°", "30°45'30'''", "10.5°30′", "10.7°30.9′0″", "0.5°0′1″"}) {
        // A fresh window per text, so each refusal must produce exactly one message and one sound.
        WindowFixture<ForwardCalcWindow> f;
        f.Set(7, 4, QString::fromUtf8(text));
        EXPECT_FALSE(f.window->ParseDmsCell(7, 4).has_value()) << text;
        ASSERT_EQ(f.ui.messages.size(), 1u) << text;
        // The message names the cell by its row and column, 7 and 4 here.
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{"第7行第4列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！", 0,
                                                  "提示：角度填写有问题"}));
        EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
        EXPECT_EQ(f.Text(7, 4), QString::fromUtf8(text));
    }
}

// Each out-of-range part is refused with a message naming that part, and the cell keeps its text.
// Degrees above 360 come with code 1, and minutes or seconds above 60 with code 0. Exactly 360°
// and exactly 60 are accepted, as the parsing test shows, while 360.5° and 60.5′ are not. Values
// far too large for an integer still get the range message.
template <typename Window>
void ExpectRangeRefusals()
{
    const struct {
        const char* text;
        const char* message;
        int code;
        const char* caption;
    } cases[] = {
        {"361°0′0″", "度填写得太给力了，大于360啊 写错了！！！", 1, "提示：起点切线方位角中度问题"},
        {"390°", "度填写得太给力了，大于360啊 写错了！！！", 1, "提示：起点切线方位角中度问题"},
        {"99999999999999999999999999°", "度填写得太给力了，大于360啊 写错了！！！", 1, "提示：起点切线方位角中度问题"},
        {"10°61′0″", "分填写得太给力了，大于60了！！！", 0, "提示：起点切线方位角中分有问题"},
        {"360.5°", "度填写得太给力了，大于360啊 写错了！！！", 1, "提示：起点切线方位角中度问题"},
        {"10°60.5′", "分填写得太给力了，大于60了！！！", 0, "提示：起点切线方位角中分有问题"},
        {"10°0′60.5″", "秒填写得太给力了，大于60了！！！", 0, "提示：起点切线方位角中秒有问题"},
        {"0°0′1000000000000000000000000000000000000000″", "秒填写得太给力了，大于60了！！！", 0,
         "提示：起点切线方位角中秒有问题"},
    };
    for (const auto& c : cases) {
        WindowFixture<Window> f;
        f.Set(3, 4, QString::fromUtf8(c.text));
        EXPECT_FALSE(f.window->ParseDmsCell(3, 4).has_value()) << c.text;
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.text;
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{QString::fromUtf8(c.message), c.code, QString::fromUtf8(c.caption)}));
        // The first recorded event must be the alert sound.
        EXPECT_EQ(f.ui.events.first(), "sound: AlertSound");
        EXPECT_EQ(f.Text(3, 4), QString::fromUtf8(c.text)) << "no template is written back";
    }
}

TEST(ParseDmsCell, APartOutOfRangeIsRefusedAndTheCellKept)
{
    ExpectRangeRefusals<ForwardCalcWindow>();
    ExpectRangeRefusals<TraverseAdjustmentWindow>();
}

TEST(SplitDms, FloorAndMagnitudeMembers)
{
    // Float literals put several angles slightly off their decimal values. For example, 10.99999f
    // has seconds that round up to 60 and carry into 11°0′0″. Floor splitting drops whole turns,
    // so 365.5 gives 5°30′. Magnitude splitting also drops the sign, so -1.5 gives 1°30′ and
    // 361.25 gives 1°15′.
    const struct {
        double angle;
        bool magnitude;
        const char* text;
    } cases[] = {
        {10.99999f, false, "11°0′0″"},   // seconds that round to 60 carry
        {45.99999f, false, "46°0′0″"},
        {365.5f, false, "5°30′0″"},
        {30.0f, false, "30°0′0″"},
        {12.5824166f, false, "12°34′56.7″"},
        {-0.5f, true, "0°30′0″"},
        {-1.5f, true, "1°30′0″"},
        {361.25f, true, "1°15′0″"},
        // Double precision: a tenth of a second near 360°, and exact halves
        // of a tenth rounded up whichever side their binary value lies.
        {354 + 12 / 60.0 + 21.068 / 3600, false, "354°12′21.1″"},
        {12 + 34 / 60.0 + 56.75 / 3600, false, "12°34′56.8″"},
        {78 + 41 / 60.0 + 29.85 / 3600, false, "78°41′29.9″"},
        {-(0 + 0 / 60.0 + 4.45 / 3600), true, "0°0′4.5″"},
        {12 + 34 / 60.0 + 56.749 / 3600, false, "12°34′56.7″"},
    };
    for (const auto& c : cases) {
        const DmsParts parts = c.magnitude ? SplitDmsMagnitude(c.angle) : SplitDmsFloor(c.angle);
        EXPECT_EQ(DmsTextOf(parts), QString::fromUtf8(c.text)) << c.angle;
    }
}

// Whole turns are removed into [0, 360): 1111 less three turns is 31, and -90 becomes 270. A tiny
// negative such as -1e-300 becomes 0, not the 360 that adding a turn in double precision would
// give.
TEST(AzimuthWithinCircle, WholeTurnsOff)
{
    const struct {
        double azimuth;
        double within;
    } cases[] = {
        {0, 0}, {359.5, 359.5}, {360, 0}, {720.25, 0.25}, {-90, 270}, {-1e-300, 0}, {-720, 0}, {1111, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AzimuthWithinCircle(c.azimuth), c.within) << c.azimuth;
}

// Seconds or minutes of 60 carry upward, and a carry out of 359° wraps to 0°. An explicit 360
// degrees is written as it stands.
TEST(DmsTextOf, CarriesSecondsThatReachSixty)
{
    const struct {
        DmsParts parts;
        const char* text;
    } cases[] = {
        {{45, 59, 60}, "46°0′0″"},     {{359, 59, 60}, "0°0′0″"},  {{10, 60, 0}, "11°0′0″"},
        {{0, 0, 59.9}, "0°0′59.9″"},   {{360, 0, 0}, "360°0′0″"},  {{12, 34, 56.7}, "12°34′56.7″"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DmsTextOf(c.parts), QString::fromUtf8(c.text)) << c.text;
}

// Every part as its plain number text, seconds to the tenth: over whole and
// fractional degrees, large ones and seconds of every size below the carry.
TEST(DmsTextOf, WritesEachPartAsItsNumberText)
{
    // A fixed seed makes the 20000 cases the same on every run.
    std::mt19937_64 next(0x2545F4914F6CDD1DULL);
    for (int i = 0; i < 20000; ++i) {
        DmsParts p;
        p.degrees = static_cast<double>(next() % 360);
        // Every seventh case takes degrees up to 10^11, and every fourteenth adds 0.25 to them.
        if (i % 7 == 0)
            p.degrees = static_cast<double>(next() % 100000000000ULL) + (i % 14 == 0 ? 0.25 : 0);
        p.minutes = static_cast<int>(next() % 60);
        // Seconds run from 0 to 59.9399, all below 59.95, so rounding to a tenth never reaches the
        // 60 that would carry.
        p.seconds = static_cast<double>(next() % 599400) / 10000;
        // The expected text is built from the general number formatters, tying DmsTextOf to them
        // rather than to fixed strings.
        const QString expected = GeneralText(p.degrees) + DegreeMark + QString::number(p.minutes) + MinuteMark +
                                 RoundedGeneralText(p.seconds, 1) + SecondMark;
        ASSERT_EQ(DmsTextOf(p), expected) << p.degrees << " " << p.minutes << " " << p.seconds;
    }
}

TEST(SplitDms, WindowsKeepTheirOwnParts)
{
    WindowFixture<TraverseAdjustmentWindow> f;
    // Parts are kept per window: splitting in the traverse window leaves the parts stored for
    // InverseCalc in the shared state at 0 minutes.
    f.window->SplitDms(-1.5f);
    EXPECT_EQ(f.window->dmsParts().degrees, 1);
    EXPECT_EQ(f.window->dmsParts().minutes, 30);
    EXPECT_EQ(f.state.Dms(WindowKind::InverseCalc).minutes, 0);
}

// One table of the keyboard's forms and one notion of a blank: a number
// reads the same as a number cell and as the degrees of an angle.
TEST(KeyboardForms, ANumberReadsAlikeInANumberCellAndInAnAngle)
{
    // Full-width digits and point, the ideographic space, a tab, the no-break space, and mixed
    // half- and full-width digits must all read as 12.5.
    for (const char* text : {"１２．５", "\u3000１２．５\u3000", " 12.5\t", "\u00a012.5", "1２.５"}) {
        const QString number = QString::fromUtf8(text);
        ASSERT_EQ(ReadNumberText(number), 12.5) << text;
        const std::optional<DmsFields> angle = ReadDmsText(number + DegreeMark);
        ASSERT_TRUE(angle.has_value()) << text;
        EXPECT_EQ(DegreesOf(*angle), 12.5) << text;
    }
    // Signs are read alike too: a number may carry one, an angle part not.
    EXPECT_EQ(ReadNumberText(QStringLiteral("－１２．５")), -12.5);
    EXPECT_FALSE(ReadDmsText(QStringLiteral("－１２．５°")).has_value());
}
