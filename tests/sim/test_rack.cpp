// The rack text of the simulated card.
#include <gtest/gtest.h>

#include <set>

#include "rack.h"
#include "vx40_sim.h"

namespace vx40::sim {
namespace {

bool same(const Identity &a, const Identity &b)
{
    return a.module_type == b.module_type && a.channel_code == b.channel_code &&
           a.range_code == b.range_code;
}

TEST(RackText, SlotsByModelNameEmptyMarkOrRawBytes)
{
    const auto rack = parse_rack(" ml11-16-24 , - ,Vide,, 01:10:24 ,MR22-05 ; MQ31");
    ASSERT_EQ(rack.size(), 2u);
    EXPECT_TRUE(same(rack[0][0], {0x01, 0x16, 0x24}));
    for (int slot : {1, 2, 3, 6, 7})
        EXPECT_TRUE(same(rack[0][slot], kEmptySlot)) << slot;
    EXPECT_TRUE(same(rack[0][4], {0x01, 0x10, 0x24}));
    EXPECT_TRUE(same(rack[0][5], {0x12, 0x00, 0x10}));
    EXPECT_TRUE(same(rack[1][0], {0x21, 0x00, 0x00}));
    EXPECT_TRUE(same(rack[1][1], kEmptySlot));
}

TEST(RackText, EmptyCardsStillCountAsDevices)
{
    EXPECT_EQ(parse_rack("MQ31;;;MQ31").size(), 4u);
}

TEST(RackText, EmptyTextIsTheDemoRackWithEveryFamily)
{
    const auto rack = parse_rack("   ");
    ASSERT_EQ(rack.size(), 2u);
    std::set<std::array<uint8_t, 2>> kinds; // type code and channel variant
    for (const CardLayout &card : rack)
        for (const Identity &slot : card)
            kinds.insert({slot.module_type, slot.channel_code});
    const std::set<std::array<uint8_t, 2>> families = {
        {0x01, 0x16}, {0x02, 0x16}, {0x03, 0x00}, {0x04, 0x00}, {0x05, 0x08}, {0x05, 0x16},
        {0x11, 0x00}, {0x12, 0x00}, {0x13, 0x00}, {0x14, 0x00}, {0x15, 0x00}, {0x16, 0x00},
        {0x17, 0x00}, {0x21, 0x00}, {0x22, 0x00}};
    for (const auto &family : families)
        EXPECT_TRUE(kinds.contains(family)) << std::hex << int{family[0]};
}

struct BadRack {
    const char *text;
    const char *message;
};

class BadRackText : public ::testing::TestWithParam<BadRack> {};

TEST_P(BadRackText, IsRefusedNamingTheSlot)
{
    try {
        parse_rack(GetParam().text);
        FAIL() << "accepted";
    } catch (const RackError &error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BadRackText,
    ::testing::Values(
        BadRack{"ML11-16-24,XYZ", "card 1, slot B: unknown module 'XYZ'"},
        BadRack{"MQ31;MQ31,,ML99", "card 2, slot C: unknown module 'ML99'"},
        BadRack{"01:1G:24", "card 1, slot A: identification bytes must read like 01:16:24, not "
                            "'01:1G:24'"},
        BadRack{"01:16", "card 1, slot A: identification bytes must read like 01:16:24, not "
                         "'01:16'"},
        BadRack{"-,-,-,-,-,-,-,-,MQ31",
                "card 1, slot I: a card has eight slots A..H; no room for 'MQ31'"}));

TEST(RackText, AtMostThirtyTwoCards)
{
    std::string text = "MQ31";
    for (int card = 1; card < 33; ++card)
        text += ";MQ31";
    EXPECT_THROW(parse_rack(text), RackError);
    EXPECT_EQ(parse_rack(text.substr(5)).size(), 32u);
}

} // namespace
} // namespace vx40::sim
