#include "route/ChainageText.h"

#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <limits>

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
}  // namespace

TEST(ChainageText, StraightSectionForm)
{
    const struct {
        double chainage;
        const char* text;
    } cases[] = {
        {1000, "K1+000"}, {1020, "K1+20"}, {1234.5, "K1+234.5"}, {500, "K0+500"}, {2005, "K2+5"},
        {0, "K0+000"},    {999.75, "K0+999.75"}, {1234.56, "K1+234.56"},
        // Every typed digit at any kilometre, the binary remainder of a sum gone.
        {10000.125, "K10+0.125"}, {10123.456, "K10+123.456"}, {123456.79, "K123+456.79"},
        {54321.123, "K54+321.123"}, {104321.123, "K104+321.123"}, {999999.999, "K999+999.999"},
        {104321.123 + 3 * 20.1, "K104+381.423"}, {1000 + 0.1 * 3, "K1+0.3"},
        // Just below a whole kilometre: no carry into a 1000-metre text.
        {12999.996, "K12+999.996"}, {12999.999, "K12+999.999"}, {13000, "K13+000"},
        // Fifteen significant digits round this up to the kilometre, which carries.
        {std::nextafter(13000.0, 0.0), "K13+000"},
        {1e10, "K10000000+000"}, {-0.0, "K0+000"},
        // Below 0 the kilometre is still floor(c / 1000).
        {-20, "K-1+980"}, {-1000, "K-1+000"}, {-0.125, "K-1+999.875"}, {-1999.5, "K-2+0.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChainageText(c.chainage), QString::fromUtf8(c.text)) << c.chainage;
}

// A millimetre under each whole kilometre the metres stay below 1000 and
// the kilometre is the one below; on it they read +000.
TEST(ChainageText, StraightSectionFormNeverCarriesPastTheKilometre)
{
    for (int km = 1; km <= 2000; ++km) {
        const double whole = km * 1000.0;
        ASSERT_EQ(ChainageText(whole - 0.001), QStringLiteral("K%1+999.999").arg(km - 1));
        ASSERT_EQ(ChainageText(whole), QStringLiteral("K%1+000").arg(km));
    }
}

// The decimal a computed chainage stands for, rounded half up on it.
TEST(ChainageText, DecimalValueOfComputedChainages)
{
    const struct {
        double computed;
        double magnitude;
        double decimal;
    } cases[] = {
        {0.1 * 3, 0.3, 0.3},
        {35642 + 35.6955, 35677.6955, 35677.6955},
        // A difference keeps the digits its chainages carry.
        {(35642 + 35.6955) - 35660, 35677.6955, 17.6955},
        {104321.123 + 3 * 20.1, 104381.423, 104381.423},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalChainage(c.computed, c.magnitude), c.decimal) << c.computed;
    EXPECT_EQ(ChainageMetresText(35642 + 35.6955), "35677.696");
    EXPECT_EQ(ChainageMetresText(1060), "1060.000");
    EXPECT_EQ(DecimalChainage(Infinity), Infinity);
}

TEST(ChainageText, AlignmentFormHasNoZeroKilometreForm)
{
    const struct {
        double chainage;
        const char* text;
    } cases[] = {
        {1000, "K1+0"},        {1020.5, "K1+20.5"}, {48, "K0+48"},         {0, "K0+0"},
        {2000, "K2+0"},        {1234.56, "K1+234.56"}, {0.1 * 3, "K0+0.3"}, {-20, "K-1+980"},
        {10123.456, "K10+123.456"}, {1999.9996, "K1+999.9996"},
        // Fifteen significant digits round this up to the kilometre, which carries.
        {12999.999999999998, "K13+0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElementChainageText(c.chainage), QString::fromUtf8(c.text)) << c.chainage;
}

// The alignment's form read off the general text of the chainage at fifteen
// significant digits, split at the kilometre on its characters.
QString AlignmentFormOfText(double chainage)
{
    const int wholeDigits = chainage < 1 ? 1 : static_cast<int>(std::floor(std::log10(chainage))) + 1;
    const QString text = RoundedGeneralText(chainage, std::max(0, 15 - wholeDigits));
    const qsizetype point = text.indexOf('.');
    QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point);
    whole = whole.rightJustified(4, '0');
    const QString km = QString::number(whole.chopped(3).toLongLong());
    const QString metres = QString::number(whole.right(3).toInt()) + fraction;
    return "K" + km + "+" + metres;
}

TEST(ChainageText, AlignmentFormAgreesWithTheGeneralTextEverywhere)
{
    std::mt19937_64 next(0x9E3779B97F4A7C15ULL);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, static_cast<int>(next() % 9) - 2);
        const double chainage = static_cast<double>(next() % 1000000007) / 1000000007 * magnitude;
        // Whole metres and stakes on a 20 m interval, as the alignment makes them.
        for (double c : {chainage, std::round(chainage), 20.0 * static_cast<double>(next() % 20000)})
            ASSERT_EQ(ElementChainageText(c), AlignmentFormOfText(c)) << c;
    }
}

TEST(ChainageText, DeflectionFormWithPrefixAndThreeDecimals)
{
    EXPECT_EQ(DeflectionChainageText("K", 1020), "K1+20.000");
    EXPECT_EQ(DeflectionChainageText("曲中点K", 1025), "曲中点K1+25.000");
    EXPECT_EQ(DeflectionChainageText("终点K", 1050), "终点K1+50.000");
    EXPECT_EQ(DeflectionChainageText("K", 2000), "K2+0.000");
    // Rounded to 3 decimals the point lies on the kilometre.
    EXPECT_EQ(DeflectionChainageText("曲中点K", 1999.9996), "曲中点K2+0.000");
    EXPECT_EQ(DeflectionChainageText("K", 1999.9994), "K1+999.999");
    EXPECT_EQ(DeflectionChainageText("K", 10123.456), "K10+123.456");
    EXPECT_EQ(DeflectionChainageText("K", -20), "K-1+980.000");
}

// Huge and non-finite chainages give a text (or none) without any
// out-of-range conversion on the way.
TEST(ChainageText, HugeAndNonFiniteChainages)
{
    // The general form writes every digit of the double: 1e308 is held as ...118336.
    const QString digits = GeneralText(1e308);
    ASSERT_TRUE(digits.endsWith("118336"));
    EXPECT_EQ(ElementChainageText(1e308), "K" + digits.chopped(3) + "+336");
    EXPECT_EQ(DeflectionChainageText("K", 1e308), "K" + digits.chopped(3) + "+336.000");
    EXPECT_EQ(ChainageText(1e308), "K" + digits.chopped(3) + "+336");
    for (const double value : {Infinity, -Infinity, NotANumber}) {
        EXPECT_EQ(ChainageText(value), "") << value;
        EXPECT_EQ(ElementChainageText(value), "") << value;
        EXPECT_EQ(DeflectionChainageText("K", value), "") << value;
    }
}
