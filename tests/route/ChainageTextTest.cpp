#include "route/ChainageText.h"

#include <gtest/gtest.h>

TEST(ChainageText, StraightSectionForm)
{
    const struct {
        float chainage;
        const char* text;
    } cases[] = {
        {1000, "K1+000"}, {1020, "K1+20"}, {1234.5f, "K1+234.5"}, {500, "K0+500"}, {2005, "K2+5"},
        {0, "K0+000"},    {999.75f, "K0+999.75"},
        // Single precision holds 1234.56 as 1234.5600586: the text keeps what it carries.
        {1234.56f, "K1+234.56"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChainageText(c.chainage), QString::fromUtf8(c.text)) << c.chainage;
}

TEST(ChainageText, AlignmentFormHasNoZeroKilometreForm)
{
    const struct {
        double chainage;
        const char* text;
    } cases[] = {
        {1000, "K1+0"},        {1020.5, "K1+20.5"}, {48, "K0+48"},         {0, "K0+0"},
        {2000, "K2+0"},        {1234.56, "K1+234.56"}, {0.1 * 3, "K0+0.3"}, {-20, "K-1+980"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElementChainageText(c.chainage), QString::fromUtf8(c.text)) << c.chainage;
}

TEST(ChainageText, DeflectionFormWithPrefixAndThreeDecimals)
{
    EXPECT_EQ(DeflectionChainageText("K", 1020), "K1+20.000");
    EXPECT_EQ(DeflectionChainageText("曲中点K", 1025), "曲中点K1+25.000");
    EXPECT_EQ(DeflectionChainageText("终点K", 1050), "终点K1+50.000");
    EXPECT_EQ(DeflectionChainageText("K", 2000), "K2+0.000");
}
