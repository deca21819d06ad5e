// The tool's pieces that turn bytes and numbers into text and back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <limits>

#include "vx40_support/conversions.h"
#include "vx40_support/cp1252.h"
#include "error_text.h"
#include "failures.h"
#include "json_writer.h"
#include "numbers.h"
#include "vx40.h"

namespace vx40::tool::test {
namespace {

// Checks pure conversions with neither a card nor a simulator: code page bytes to UTF-8, analog
// codes to values and back, command-line operands to numbers, JSON text, and error codes to
// sentences. The expected results are mostly exact strings, so a change in digits or wording shows
// up here. The value-parameterized Conversions suite runs under its instantiation prefix, which
// keeps it apart from the plain tests that share its name. The parsers answer malformed input in
// two ways: number and quantity parsing returns an empty optional, card and slot parsing throws
// UsageError.
TEST(Cp1252, DecodesToUtf8)
{
    // The literals are split after \xE9 because a hex escape takes as many hex digits as follow
    // it, and the next letter, e, is one. In "incr\xE9mental" the m ends the escape by itself.
    EXPECT_EQ(utf8_from_cp1252("16 entr\xE9" "es digitales optoisol\xE9" "es"),
              "16 entrées digitales optoisolées");
    EXPECT_EQ(utf8_from_cp1252("incr\xE9mental, d'impulsions"), "incrémental, d'impulsions");
    // 0x80 and 0x9C lie in the range where cp1252 departs from Latin-1, so they need a table
    // (U+20AC, U+0153). 0xFF and 0xA0 keep their number as the code point.
    EXPECT_EQ(utf8_from_cp1252("\x80 \x9C \xFF \xA0"), "\u20AC \u0153 \u00FF \u00A0");
    // The five bytes that code nothing.
    EXPECT_EQ(utf8_from_cp1252("\x81\x8D\x8F\x90\x9D"), "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(utf8_from_cp1252("ASCII -> 0-5V"), "ASCII -> 0-5V");
    EXPECT_EQ(utf8_from_cp1252(""), "");
}

// Values at codes 0, 2048 and 4095, as the test dialogs show them.
struct ConversionCase {
    uint8_t module_type;
    // Selects the lookup that must know the type; the lookup for the other direction must then
    // return null.
    bool input;
    const char *unit;
    // The expected texts are compared as strings, with up to fifteen significant digits and no
    // trailing zeros.
    const char *at_0;
    const char *at_2048;
    const char *at_4095;
};

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversions, ShowTheDialogsValues)
{
    const ConversionCase &c = GetParam();
    const AnalogScale *scale = c.input ? input_scale(c.module_type) : output_scale(c.module_type);
    // A fatal assertion, since the lines below dereference the pointer.
    ASSERT_NE(scale, nullptr);
    EXPECT_STREQ(unit_symbol(scale->unit), c.unit);
    EXPECT_EQ(format_value(scale->value_of(0)), c.at_0);
    EXPECT_EQ(format_value(scale->value_of(2048)), c.at_2048);
    EXPECT_EQ(format_value(scale->value_of(4095)), c.at_4095);
    EXPECT_EQ(c.input ? output_scale(c.module_type) : input_scale(c.module_type), nullptr);
}

// Code 2048 lies just above the middle of 0 to 4095: on a 0 to 10 V scale it gives 2048 * 10 /
// 4095 = 5.001221001221. Type 0x17 divides by 4096 instead, so its top code stays below 20 mA: 4 +
// 4095 * 16 / 4096 = 19.99609375. The last 3 of 0.00244200244200243 is double rounding, as the
// exact quotient goes on with 2442; reordering the arithmetic may change that text.
INSTANTIATE_TEST_SUITE_P(
    EveryAnalogModel, Conversions,
    ::testing::Values(ConversionCase{0x11, true, "V", "-10", "0.00244200244200243", "10"},
                      ConversionCase{0x12, true, "V", "0", "2.5006105006105", "5"},
                      ConversionCase{0x13, true, "mA", "0", "10.002442002442", "20"},
                      ConversionCase{0x17, true, "mA", "4", "12", "19.99609375"},
                      ConversionCase{0x14, false, "V", "0", "5.001221001221", "10"},
                      ConversionCase{0x15, false, "V", "-10", "0.00244200244200243", "10"},
                      ConversionCase{0x16, false, "mA", "4", "12", "20"}),
    [](const auto &param_info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, and each name
        // must be unique; type 0x11 as an input becomes Input11.
        char name[32];
        std::snprintf(name, sizeof name, "%s%02X", param_info.param.input ? "Input" : "Output",
                      param_info.param.module_type);
        return std::string(name);
    });

TEST(Conversions, Mr26ShowsWholeMilliamperes)
{
    const AnalogScale &mr26 = *output_scale(0x16);
    // The step lies between these codes: 255 * 16 / 4095 is 0.996 and drops to 0, while 256 * 16 /
    // 4095 is 1.0002 and gives 1. A divisor of 4096 would pass here too, but would show 19 instead
    // of 20 at code 4095.
    EXPECT_EQ(mr26.value_of(255), 4);
    EXPECT_EQ(mr26.value_of(256), 5);
}

TEST(Conversions, OnlyAnalogModelsHaveAScale)
{
    // 0x10 and 0x18 are the direct neighbours of the analog types 0x11 to 0x17, so a range check
    // that is off by one fails here.
    for (uint8_t type : {0x00, 0x01, 0x05, 0x10, 0x18, 0x21, 0xFF}) {
        // The cast makes a failure print a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(input_scale(type), nullptr) << int{type};
        EXPECT_EQ(output_scale(type), nullptr) << int{type};
    }
}

TEST(Conversions, ValuesGoBackToTheNearestCode)
{
    const AnalogScale &mr24 = *output_scale(0x14);
    const AnalogScale &mr25 = *output_scale(0x15);
    // Left out of the round trip below because many codes share one value: 0 and 255 both show 4
    // mA, so the way back can't tell them apart.
    const AnalogScale &mr26 = *output_scale(0x16);
    EXPECT_EQ(nearest_code(mr24, 0), 0);
    EXPECT_EQ(nearest_code(mr24, 10), 4095);
    EXPECT_EQ(nearest_code(mr24, 5), 2048); // 2047.5 rounds up
    // The text shown for code 2048, cut to its printed digits, still leads back to 2048.
    EXPECT_EQ(nearest_code(mr24, 5.001221001221), 2048);
    EXPECT_EQ(nearest_code(mr25, -10), 0);
    // Zero volts falls between two codes, 10 / 20 * 4095 = 2047.5, and rounds up as above.
    EXPECT_EQ(nearest_code(mr25, 0), 2048);
    EXPECT_EQ(nearest_code(mr25, 10), 4095);
    EXPECT_EQ(nearest_code(mr26, 4), 0);
    EXPECT_EQ(nearest_code(mr26, 12), 2048);
    EXPECT_EQ(nearest_code(mr26, 20), 4095);
    // Every code survives the way there and back on the linear scales.
    for (uint16_t code = 0; code <= kMaxAnalogCode; ++code) {
        ASSERT_EQ(nearest_code(mr24, mr24.value_of(code)), code);
        ASSERT_EQ(nearest_code(mr25, mr25.value_of(code)), code);
    }
}

TEST(Numbers, UnsignedIntegersInThreeBases)
{
    // The second argument is the largest value accepted, itself included: 255 passes with a limit
    // of 255, and 256 is refused below.
    EXPECT_EQ(parse_unsigned("255", 255), 255u);
    EXPECT_EQ(parse_unsigned("0xff", 255), 255u);
    EXPECT_EQ(parse_unsigned("0XFF", 255), 255u);
    EXPECT_EQ(parse_unsigned("0b101", 255), 5u);
    EXPECT_EQ(parse_unsigned("0", 0), 0u);
    EXPECT_EQ(parse_unsigned("0xFFFFFFFF", 0xFFFFFFFF), 0xFFFFFFFFu);
    // A number must fill the whole text, without sign, blank or trailing character. The last entry
    // is too large even for 64 bits, so overflow has to be noticed rather than wrapped into range.
    for (const char *bad : {"", "256", "-1", "+1", "0x", "0x1G", "12a", " 1", "1.0", "0b2",
                            "99999999999999999999999"})
        EXPECT_EQ(parse_unsigned(bad, 255), std::nullopt) << bad;
}

TEST(Numbers, QuantitiesHaveAValueAndAUnit)
{
    const auto volts = parse_quantity("-2.5V");
    ASSERT_TRUE(volts);
    EXPECT_EQ(volts->value, -2.5);
    EXPECT_EQ(volts->unit, "V");
    const auto current = parse_quantity("12 mA");
    ASSERT_TRUE(current);
    EXPECT_EQ(current->value, 12);
    EXPECT_EQ(current->unit, "mA");
    EXPECT_EQ(parse_quantity("+5V")->value, 5);
    // "inf" and "nan" are spellings the C library's number parsing accepts, so they need a refusal
    // of their own. "1e3" must not turn into the value 1 with the unit e3.
    for (const char *bad : {"", "5", "V", "inf V", "nanV", "--5V", "1e3"})
        EXPECT_EQ(parse_quantity(bad), std::nullopt) << bad;
}

TEST(Numbers, CardsAndSlots)
{
    EXPECT_EQ(parse_card("1"), 1);
    EXPECT_EQ(parse_card("4"), 4);
    EXPECT_EQ(parse_slot("A"), 1);
    EXPECT_EQ(parse_slot("h"), 8);
    EXPECT_EQ(parse_slot("3"), 3);
    // The inverse of parse_slot, with slots counted from 1.
    EXPECT_EQ(slot_letter(8), 'H');
    for (const char *bad : {"0", "5", "-1", "", "one"})
        EXPECT_THROW(parse_card(bad), UsageError) << bad;
    // "@" and "I" stand directly before A and after H in ASCII, so letter arithmetic without a
    // range check would yield slots 0 and 9.
    for (const char *bad : {"0", "9", "I", "AA", "", "@"})
        EXPECT_THROW(parse_slot(bad), UsageError) << bad;
}

TEST(Json, WriterOutputParsesBack)
{
    JsonWriter json;
    json.begin_object()
        .key("text").value("quote \" backslash \\ tab \t bell \x07 entrées")
        .key("numbers").begin_array().value(uint32_t{4294967295u}).value(-3).value(0.5).end_array()
        .key("empty").begin_object().end_object()
        .key("list").begin_array().begin_object().key("a").value(true).end_object()
        .begin_object().end_object().end_array()
        .end_object();
    // A separate parser judges the text; it throws on malformed JSON, which fails the test.
    const auto parsed = nlohmann::json::parse(json.text());
    EXPECT_EQ(parsed["text"], "quote \" backslash \\ tab \t bell \x07 entrées");
    EXPECT_EQ(parsed["numbers"], nlohmann::json::parse("[4294967295,-3,0.5]"));
    EXPECT_TRUE(parsed["empty"].empty());
    EXPECT_EQ(parsed["list"][0]["a"], true);
    EXPECT_EQ(parsed["list"].size(), 2u);
}

TEST(ErrorText, NamesLibraryAndSystemCodes)
{
    EXPECT_EQ(describe_error(ERR_MODULE_TYPE),
              "ERR_MODULE_TYPE (0xE056000F): the slot is empty or holds another module");
    EXPECT_EQ(describe_error(ERR_NO_CARD), "ERR_NO_CARD (0xE0560003): no card found");
    EXPECT_EQ(describe_error(ENODEV), "ENODEV (19): No such device");
    EXPECT_EQ(describe_error(ETIMEDOUT), "ETIMEDOUT (110): Connection timed out");
    // A code in the library's 0xE056 range without a name is still reported as the library's and
    // not looked up as a system error.
    EXPECT_EQ(describe_error(0xE0560099u), "0xE0560099: a library code unknown to this tool");
    EXPECT_EQ(describe_error(0), "no error code was left");
    // rfind with position 0 tests for a prefix; the wording after it is left open.
    EXPECT_EQ(describe_error(0xC0000005u).rfind("error 0xC0000005: ", 0), 0u);
}

} // namespace
} // namespace vx40::tool::test
