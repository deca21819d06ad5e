// The rack text of the simulated card.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rack.h"
#include "vx40_sim.h"

namespace vx40::sim {
namespace {

// Checks how a rack text is turned into cards of eight slots, and how a bad text is refused with a
// RackError that carries both a sentence and its parts. Semicolons separate cards and commas
// separate slots. Slots are compared through their three identification bytes by same(), while the
// refused texts run as a table of cases through one parameterised test. The remaining tests cover
// long entries, the two card limits and the list of model names.
bool same(const Identity &a, const Identity &b)
{
    return a.module_type == b.module_type && a.channel_code == b.channel_code &&
           a.range_code == b.range_code;
}

TEST(RackText, SlotsByModelNameEmptyMarkOrRawBytes)
{
    // Upper and lower case and the blanks around entries make no difference. Slots 2 to 4 are
    // empty in three ways, by a dash, by Vide and by nothing at all, and slots 7 and 8 because the
    // text stops before them.
    const auto rack = parse_rack(" ml11-16-24 , - ,Vide,, 01:10:24 ,MR22-05 ; MQ31");
    ASSERT_EQ(rack.size(), 2u);
    EXPECT_TRUE(same(rack[0][0], {0x01, 0x16, 0x24}));
    for (int slot : {1, 2, 3, 6, 7})
        EXPECT_TRUE(same(rack[0][slot], kEmptySlot)) << slot;
    // Raw bytes are read as hexadecimal: the 10 in the text is 0x10.
    EXPECT_TRUE(same(rack[0][4], {0x01, 0x10, 0x24}));
    EXPECT_TRUE(same(rack[0][5], {0x12, 0x00, 0x10}));
    EXPECT_TRUE(same(rack[1][0], {0x21, 0x00, 0x00}));
    EXPECT_TRUE(same(rack[1][1], kEmptySlot));
}

TEST(RackText, EmptyCardsStillCountAsDevices)
{
    // The two cards without text between the semicolons count, so later cards keep their numbers.
    EXPECT_EQ(parse_rack("MQ31;;;MQ31").size(), 4u);
}

TEST(RackText, EmptyTextIsTheDemoRackWithEveryFamily)
{
    const auto rack = parse_rack("   ");
    ASSERT_EQ(rack.size(), 2u);
    // The range code is left out, so models that differ only in range fall together, and a set
    // drops repeats.
    std::set<std::array<uint8_t, 2>> kinds; // type code and channel variant
    for (const CardLayout &card : rack)
        for (const Identity &slot : card)
            kinds.insert({slot.module_type, slot.channel_code});
    const std::set<std::array<uint8_t, 2>> families = {
        {0x01, 0x16}, {0x02, 0x16}, {0x03, 0x00}, {0x04, 0x00}, {0x05, 0x08}, {0x05, 0x16},
        {0x11, 0x00}, {0x12, 0x00}, {0x13, 0x00}, {0x14, 0x00}, {0x15, 0x00}, {0x16, 0x00},
        {0x17, 0x00}, {0x21, 0x00}, {0x22, 0x00}};
    // Looks only for families that are absent; other kinds in the demo rack, such as empty slots,
    // do not fail the test.
    for (const auto &family : families)
        EXPECT_TRUE(kinds.contains(family)) << std::hex << int{family[0]};
}

struct BadRack {
    const char *text;
    const char *message;
    // Card and slot count from 1, the offset from 0. Slot 0 marks a fault of the card as a whole.
    VX40_SimRackFault fault; // kind, card, slot, entry offset and length
};

class BadRackText : public ::testing::TestWithParam<BadRack> {};

TEST_P(BadRackText, IsRefusedNamingTheCardSlotAndEntry)
{
    // The exception is caught by hand because its message and parts are compared; FAIL covers a
    // text that is accepted.
    try {
        parse_rack(GetParam().text, VX40_SIM_MAX_CARDS);
        FAIL() << "accepted";
    } catch (const RackError &error) {
        EXPECT_STREQ(error.what(), GetParam().message);
        const VX40_SimRackFault &fault = error.fault();
        const VX40_SimRackFault &expected = GetParam().fault;
        EXPECT_EQ(fault.kind, expected.kind);
        EXPECT_EQ(fault.card, expected.card);
        EXPECT_EQ(fault.slot, expected.slot);
        EXPECT_EQ(fault.entry_offset, expected.entry_offset);
        EXPECT_EQ(fault.entry_length, expected.entry_length);
    }
}

// Offsets count characters of the whole text, and blanks around an entry are left out: in
// 'MQ31;MQ31,, ML99 ' the name starts at 12 and is 4 long. With too many cards the entry is the
// whole card, 'MR21-20,MQ31', 12 characters from offset 21. With a trailing separator it is the
// last semicolon itself.
INSTANTIATE_TEST_SUITE_P(
    Messages, BadRackText,
    ::testing::Values(
        BadRack{"ML11-16-24,XYZ", "card 1, slot B: unknown module 'XYZ'",
                {VX40_SIM_RACK_UNKNOWN_MODEL, 1, 2, 11, 3}},
        BadRack{"MQ31;MQ31,, ML99 ", "card 2, slot C: unknown module 'ML99'",
                {VX40_SIM_RACK_UNKNOWN_MODEL, 2, 3, 12, 4}},
        BadRack{"01:1G:24", "card 1, slot A: identification bytes must read like 01:16:24, not "
                            "'01:1G:24'",
                {VX40_SIM_RACK_BAD_BYTES, 1, 1, 0, 8}},
        BadRack{"01:16", "card 1, slot A: identification bytes must read like 01:16:24, not "
                         "'01:16'",
                {VX40_SIM_RACK_BAD_BYTES, 1, 1, 0, 5}},
        BadRack{"-,-,-,-,-,-,-,-,MQ31",
                "card 1, slot I: a card has eight slots A..H; no room for 'MQ31'",
                {VX40_SIM_RACK_TOO_MANY_SLOTS, 1, 9, 16, 4}},
        BadRack{"MQ31;MQ31;MQ31;MQ31; MR21-20,MQ31 ",
                "card 5: a rack has at most 4 cards, no room for 'MR21-20,MQ31'",
                {VX40_SIM_RACK_TOO_MANY_CARDS, 5, 0, 21, 12}},
        BadRack{"MQ31;", "card 2: nothing after the last ';' (an empty card stands between two ';')",
                {VX40_SIM_RACK_TRAILING_SEPARATOR, 2, 0, 4, 1}},
        BadRack{"MQ31;;  ", "card 3: nothing after the last ';' (an empty card stands between two ';')",
                {VX40_SIM_RACK_TRAILING_SEPARATOR, 3, 0, 5, 1}},
        // Four cards and a trailing ';': the ';' is the fault, not a fifth card.
        BadRack{"MQ31;MQ31;MQ31;MQ31;",
                "card 5: nothing after the last ';' (an empty card stands between two ';')",
                {VX40_SIM_RACK_TRAILING_SEPARATOR, 5, 0, 19, 1}}));

TEST(RackText, LongEntriesAreQuotedShortenedBetweenCharacters)
{
    // 45 characters, each two bytes in UTF-8: the message quotes the first
    // 40 whole and ends as it should.
    std::string entry;
    for (int i = 0; i < 45; ++i)
        entry += "\xC3\xA9"; // é
    try {
        parse_rack("MQ31," + entry);
        FAIL() << "accepted";
    } catch (const RackError &error) {
        const std::string message = error.what();
        // Forty characters of two bytes are 80 bytes. A cut counted in bytes could split a
        // character and leave broken UTF-8 in the message.
        EXPECT_EQ(message, "card 1, slot B: unknown module '" + entry.substr(0, 80) + "...'");
        // Strictly less, so that the terminator also fits in a buffer of that size.
        EXPECT_LT(message.size(), std::size_t{VX40_SIM_MESSAGE_SIZE});
        EXPECT_EQ(error.fault().entry_length, entry.size()); // the parts keep it whole
    }
}

TEST(RackText, ProgramsGetFourCardsTheSimulatorThirtyTwo)
{
    // Four cards are exactly the limit given here, and the empty ones use it up too.
    EXPECT_EQ(parse_rack("MQ31;;;MQ31", VX40_SIM_MAX_CARDS).size(), 4u);
    std::string text = "MQ31";
    // Builds 33 cards, one more than the default limit.
    for (int card = 1; card < 33; ++card)
        text += ";MQ31";
    EXPECT_THROW(parse_rack(text), RackError);
    // Dropping the first five characters, 'MQ31;', leaves 32 cards, the largest rack accepted.
    EXPECT_EQ(parse_rack(text.substr(5)).size(), 32u);
}

TEST(RackText, ModelNamesListTheCatalogue)
{
    std::vector<std::string> names;
    // The list ends with a null pointer at the first index past the last name.
    for (std::size_t i = 0; model_name(i) != nullptr; ++i)
        names.emplace_back(model_name(i));
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(names.front(), "ML11-16-24");
    EXPECT_EQ(names.back(), "MQ34");
    // Whatever the list offers must also be accepted by the parser, even under the smaller card
    // limit.
    for (const std::string &name : names)
        EXPECT_NO_THROW(parse_rack(name, VX40_SIM_MAX_CARDS)) << name;
}

} // namespace
} // namespace vx40::sim
