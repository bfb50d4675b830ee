#include "platform/Numbers.h"

#include <gtest/gtest.h>

TEST(CellNumber, ReadsTheLeadingNumber)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"°′″", 0},        {"abc", 0},       {"12.5", 12.5},   {"  -3.25", -3.25},
        {"100m", 100},    {"1e3", 1000},     {"1e", 1},        {"+7", 7},        {".5", 0.5},
        {"-", 0},         {"K1+000", 0},     {"3.", 3},        {"1e999", 0},     {"12 34", 12},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CellNumber(QString::fromUtf8(c.text)), c.value) << c.text;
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
    for (const auto& c : cases)
        EXPECT_EQ(FixedText(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

TEST(GeneralText, WritesTheShortestPlainText)
{
    EXPECT_EQ(GeneralText(12.3), "12.3");
    EXPECT_EQ(GeneralText(5.0), "5");
    EXPECT_EQ(GeneralText(-0.25), "-0.25");
    EXPECT_EQ(GeneralText(1e-7), "0.0000001");
    EXPECT_EQ(GeneralText(1e21), "1000000000000000000000");
    EXPECT_EQ(GeneralText(-0.0), "0");
    // Single precision keeps the value the user typed.
    EXPECT_EQ(GeneralText(1234.56f), "1234.56");
    EXPECT_EQ(GeneralText(234.5f), "234.5");
}

TEST(RoundHalfUp, DecidesOnTheDecimalForm)
{
    EXPECT_DOUBLE_EQ(RoundHalfUp(12.300, 1), 12.3);
    EXPECT_DOUBLE_EQ(RoundHalfUp(24.7395, 3), 24.74);
    EXPECT_DOUBLE_EQ(RoundHalfUp(59.96, 1), 60.0);
    EXPECT_DOUBLE_EQ(RoundHalfUp(-3.1085, 3), -3.109);
}

TEST(TruncateToInt, SaturatesInsteadOfOverflowing)
{
    EXPECT_EQ(TruncateToInt(12.9), 12);
    EXPECT_EQ(TruncateToInt(-12.9), -12);
    EXPECT_EQ(TruncateToInt(1e300), 2147483647);
    EXPECT_EQ(TruncateToInt(-1e300), -2147483647 - 1);
}
