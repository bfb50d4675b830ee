/*
 * Tests the number helpers for cell text. CellNumber reads whatever number leads a text and
 * otherwise gives 0, while ReadNumberText accepts a text only when the whole of it is one number.
 * FixedText, RoundHalfUp and RoundedGeneralText round half up on the shortest decimal form rather
 * than on the binary value. GeneralText writes the shortest text without an exponent, and
 * TruncateToInt saturates at the int limits. A seeded sweep checks FixedText against a
 * digit-by-digit reference and ties the rounding, reading and writing helpers together through
 * round trips.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

TEST(CellNumber, ReadsTheLeadingNumber)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"°′″", 0},        {"abc", 0},       {"12.5", 12.5},   {"  -3.25", -3.25},
        {"100m", 100},    {"1e3", 1000},     {"1e", 1},        {"+7", 7},        {".5", 0.5},
        {"-", 0},         {"K1+000", 0},     {"3.", 3},        {"1e999", 0},     {"12 34", 12},
        {"5.e3", 5000},   {"-.5", -0.5},     {"0x1p3", 0},     {"-1e999", 0},    {"\t 42", 42},
        {"１２．５米", 12.5}, {"\u3000" "7 ", 7},
    };
    // The table shows that CellNumber never fails. It gives 0 when nothing readable leads the
    // text, as with "-", "K1+000" or a value out of range like "1e999". It stops at the first
    // character that cannot continue the number, so "1e" reads as 1 and "0x1p3" reads as 0.
    // Full-width digits and points are read, and an ideographic space is skipped like ASCII
    // blanks.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CellNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // Too small to hold: a zero that keeps its sign.
    EXPECT_TRUE(std::signbit(CellNumber("-1e-400")));
    EXPECT_EQ(CellNumber("1e-400"), 0);
}

TEST(ReadNumberText, ReadsOnlyATextThatIsOneNumber)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2400.18", 2400.18},       {"  -3.25\t", -3.25},    {"+7", 7},            {".5", 0.5},
        {"3.", 3},                  {"1e3", 1000},           {"1e-400", 0},        {"\u3000" "42", 42},
        {"２４００．１８", 2400.18}, {"－５", -5},             {"−5", -5},           {"＋5", 5},
        {"", std::nullopt},         {"   ", std::nullopt},   {"°′″", std::nullopt}, {"2400.1l8", std::nullopt},
        {"100m", std::nullopt},     {"12 34", std::nullopt}, {"1,5", std::nullopt}, {"1.2.3", std::nullopt},
        {"-", std::nullopt},        {".", std::nullopt},     {"1e", std::nullopt},  {"1e999", std::nullopt},
        {"0x1p3", std::nullopt},    {"nan", std::nullopt},   {"K1+000", std::nullopt},
    };
    // Unlike CellNumber, trailing text, a comma as the decimal point, "nan" and an overflow all
    // give nullopt. An underflow such as "1e-400" still reads as 0. Full-width plus and minus
    // signs and U+2212 count as signs.
    for (const auto& c : cases)
        EXPECT_EQ(ReadNumberText(QString::fromUtf8(c.text)), c.value) << c.text;
    // Full-width digits and the full-width point become ASCII, and the surrounding spaces are
    // dropped.
    EXPECT_EQ(PlainNumberText(QStringLiteral(" ３８５１２３４５．６７８ ")), "38512345.678");
}

TEST(FixedText, WritesExactDecimalsRoundingHalfUp)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {50.01, 3, "50.010"},    {1086.6025403784, 3, "1086.603"}, {2050, 3, "2050.000"},
        {2.675, 2, "2.68"},      {1.0005, 3, "1.001"},            {-1.0005, 3, "-1.001"},
        {-0.0004, 3, "0.000"},   {999.9995, 3, "1000.000"},       {0.5, 0, "1"},
        {1234567.5, 1, "1234567.5"}, {1e-9, 3, "0.000"},
    };
    // 2.675 is stored slightly below 2.675, yet it gives "2.68" because rounding works on the
    // decimal text. -0.0004 loses its minus sign once it rounds to zero, and 999.9995 carries into
    // a new digit.
    for (const auto& c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

TEST(GeneralText, WritesTheShortestPlainText)
{
    EXPECT_EQ(GeneralText(12.3), "12.3");
    EXPECT_EQ(GeneralText(5.0), "5");
    EXPECT_EQ(GeneralText(-0.25), "-0.25");
    EXPECT_EQ(GeneralText(1e-7), "0.0000001");
    // No exponent is ever written, however large or small the value is.
    EXPECT_EQ(GeneralText(1e21), "1000000000000000000000");
    EXPECT_EQ(GeneralText(-0.0), "0");
    // Single precision keeps the value the user typed.
    EXPECT_EQ(GeneralText(1234.56f), "1234.56");
    EXPECT_EQ(GeneralText(234.5f), "234.5");
}

TEST(GeneralText, WritesTheShortestFormOfSinglePrecisionValues)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {59.9f, "59.9"},          {0.1f, "0.1"},         {-12.35f, "-12.35"},
        {16777215.f, "16777215"}, {33554432.f, "33554432"}, {1e10f, "10000000000"},
        {3e-10f, "0.0000000003"}, {0.5f, "0.5"},
        // A power of two: its rounding interval is narrower below than above.
        {9.5367431640625e-07f, "0.0000009536743"},
        {1.17549435e-38f, "0.000000000000000000000000000000000000011754944"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GeneralText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(RoundedGeneralText, RoundsHalfUpThenWritesTheGeneralForm)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.3004, 3, "12.3"},          {2.675, 2, "2.68"},        {1060.0004, 3, "1060"},
        {-0.0004, 3, "0"},             {-1.0005, 3, "-1.001"},    {999.9995, 3, "1000"},
        {3012345.6785, 3, "3012345.679"}, {1e-9, 3, "0"},         {0.5, 0, "1"},
        {-2.5, 0, "-3"},               {0.045, 2, "0.05"},        {8.325, 2, "8.33"},
        {123456.7895, 3, "123456.79"}, {1234567890123456.7, 1, "1234567890123456.8"},
        {4503599627370495.5, 0, "4503599627370496"},
        {std::nan(""), 3, "0"},        {HUGE_VAL, 2, "0"},
    };
    // 4503599627370495.5 is 2^52 - 0.5, the last magnitude where a double holds a half, and it
    // rounds up to 2^52. NaN and infinity both give "0".
    for (const auto& c : cases)
        EXPECT_EQ(RoundedGeneralText(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

namespace {

// Values spread over many magnitudes, with exact decimal ties and their
// neighbouring doubles, where rounding in binary and on the text can differ.
std::vector<double> RoundingSamples(int decimals)
{
    std::vector<double> samples;
    std::uint64_t seed = 88172645463325252ULL + static_cast<std::uint64_t>(decimals);
    // A 64-bit xorshift step. The seed depends only on decimals, so every run draws the same
    // samples.
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    const double unit = std::pow(10.0, decimals);
    for (int i = 0; i < 1500; ++i) {
        // next() % 14 - 3 spans -3..10, so magnitudes run from 0.001 to 1e10.
        const double magnitude = std::pow(10.0, static_cast<int>(next() % 14) - 3);
        const double value = static_cast<double>(next() % 1000000007) / 1000000007 * magnitude;
        // This is the midpoint between two steps of 10^-decimals. For example, 3.14159 at 2
        // decimals gives floor(314.159) = 314, then 314.5 / 100 = 3.145.
        const double tie = (std::floor(value * unit) + 0.5) / unit;
        // Each draw adds the value, the tie and the doubles on both sides of the tie, each also
        // negated: 8 samples per draw and 12000 per decimals count.
        for (double v : {value, tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)}) {
            samples.push_back(v);
            samples.push_back(-v);
        }
    }
    return samples;
}

// Half up at `decimals` on the shortest decimal text, digit by digit.
std::string ReferenceFixedText(double value, int decimals)
{
    char buffer[400];
    // Fixed format with no precision gives the shortest digits that read back exactly. 400 bytes
    // hold the 309 integer digits of the largest double.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    if (text.find('.') == std::string::npos)
        text += '.';
    // Padding with decimals + 1 zeros guarantees a digit after the kept ones. For example, "2.675"
    // at 2 becomes "2.675000", keep is 4, and text[4] = '5' rounds up, so "2.67" becomes "2.68".
    text.append(decimals + 1, '0');
    const std::size_t keep = text.find('.') + decimals + 1;
    const bool up = text[keep] >= '5';
    text.resize(keep);
    // The carry walks leftwards past the point. Each 9 becomes 0, and a 9 in front gains a leading
    // 1. For example, "9.99" at 1 keeps "9.9", carries to "0.0" and then becomes "10.0".
    for (std::size_t i = keep; up && i-- > 0;) {
        if (text[i] == '.')
            continue;
        if (text[i] != '9') {
            ++text[i];
            break;
        }
        text[i] = '0';
        if (i == 0)
            text.insert(text.begin(), '1');
    }
    // With 0 decimals only "123." remains, so the point is dropped.
    if (text.back() == '.')
        text.pop_back();
    // The minus sign is kept only when a nonzero digit survives, so -0.0004 at 3 gives "0.000", as
    // FixedText does.
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + text : text;
}

}  // namespace

TEST(RoundedGeneralText, AgreesWithRoundingOnTheDecimalTextEverywhere)
{
    for (int decimals = 0; decimals <= 12; ++decimals) {
        for (double v : RoundingSamples(decimals)) {
            const QString fixed = FixedText(v, decimals);
            ASSERT_EQ(fixed.toStdString(), ReferenceFixedText(v, decimals)) << v << " at " << decimals;
            const double rounded = RoundHalfUp(v, decimals);
            // The rounded text read back must be exactly the double that RoundHalfUp gives, so
            // both decide on the same decimal.
            ASSERT_EQ(CellNumber(fixed), rounded) << v << " at " << decimals;
            ASSERT_EQ(RoundedGeneralText(v, decimals), GeneralText(rounded)) << v << " at " << decimals;
            // GeneralText must round-trip every sample bit for bit through CellNumber.
            ASSERT_EQ(CellNumber(GeneralText(v)), v) << v;
        }
    }
}

TEST(RoundHalfUp, DecidesOnTheDecimalForm)
{
    EXPECT_DOUBLE_EQ(RoundHalfUp(12.300, 1), 12.3);
    // 24.7395 is decided on its decimal form, where the 5 rounds up.
    EXPECT_DOUBLE_EQ(RoundHalfUp(24.7395, 3), 24.74);
    EXPECT_DOUBLE_EQ(RoundHalfUp(59.96, 1), 60.0);
    EXPECT_DOUBLE_EQ(RoundHalfUp(-3.1085, 3), -3.109);
}

TEST(TruncateToInt, SaturatesInsteadOfOverflowing)
{
    EXPECT_EQ(TruncateToInt(12.9), 12);
    EXPECT_EQ(TruncateToInt(-12.9), -12);
    // Values outside int clamp to INT_MAX and INT_MIN instead of overflowing.
    EXPECT_EQ(TruncateToInt(1e300), 2147483647);
    EXPECT_EQ(TruncateToInt(-1e300), -2147483647 - 1);
}
