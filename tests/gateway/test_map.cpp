/*
 * Checks how Modbus addresses map to points of a card and what those points read. resolve turns a
 * table, an address and a card layout into a Point, and read_point takes that point's value from a
 * CardImage. The first test covers the address step alone for both demo cards, mainly at the edges
 * of ranges. The others fill an image by hand and go through both steps, so no device or simulator
 * is needed.
 */
#include <gtest/gtest.h>

#include <bit>

#include "demo_layouts.h"
#include "modbus_map.h"

namespace vx40::gateway {
namespace {

using testing::demo_layout;
using K = PointKind;

// One address and the point it must resolve to. Slot and index count from 0; half is 0 for the
// high word of a 32-bit value and 1 for the low word.
struct MapCase {
    int card;
    Table table;
    uint16_t address;
    PointKind kind;
    int slot, index, half;
};

TEST(ModbusMap, AddressesNameTheirPoints)
{
    const MapCase cases[] = {
        {1, Table::DiscreteInputs, 0, K::InputLine, 0, 0, 0},
        {1, Table::DiscreteInputs, 15, K::InputLine, 0, 15, 0},
        {1, Table::DiscreteInputs, 16, K::Hole, 1, 0, 0},   // ML12: outputs only
        {1, Table::DiscreteInputs, 39, K::InputLine, 2, 7, 0},
        {1, Table::DiscreteInputs, 40, K::Hole, 2, 8, 0},   // ML13 has 8 inputs
        {1, Table::DiscreteInputs, 127, K::Hole, 7, 15, 0},
        {1, Table::DiscreteInputs, 128, K::Refused, 0, 0, 0},
        {1, Table::Coils, 0, K::Hole, 0, 0, 0},
        {1, Table::Coils, 31, K::OutputLine, 1, 15, 0},
        {1, Table::Coils, 55, K::OutputLine, 3, 7, 0},       // ML14: 8 outputs
        {1, Table::Coils, 56, K::Hole, 3, 8, 0},
        {1, Table::Coils, 72, K::Hole, 4, 8, 0},             // ML15-8
        {1, Table::InputRegisters, 200, K::InputWord, 0, 0, 0},
        {1, Table::InputRegisters, 201, K::Hole, 1, 0, 0},
        {1, Table::InputRegisters, 208, K::Refused, 0, 0, 0},
        {1, Table::InputRegisters, 312, K::CounterValue, 6, 0, 0},
        {1, Table::InputRegisters, 313, K::CounterValue, 6, 0, 1},
        {1, Table::InputRegisters, 300, K::Hole, 0, 0, 0},
        {1, Table::InputRegisters, 316, K::Refused, 0, 0, 0},
        {1, Table::InputRegisters, 9000, K::Identification, 0, 0, 0},
        {1, Table::InputRegisters, 9023, K::Identification, 7, 2, 0},
        {1, Table::InputRegisters, 9024, K::ModuleCount, 0, 0, 0},
        {1, Table::InputRegisters, 9025, K::Refused, 0, 0, 0},
        {1, Table::HoldingRegisters, 9000, K::Refused, 0, 0, 0},
        {1, Table::HoldingRegisters, 205, K::OutputWord, 5, 0, 0},
        {1, Table::HoldingRegisters, 313, K::CounterPreset, 6, 0, 1},
        {2, Table::InputRegisters, 0, K::AnalogInputCode, 0, 0, 0},
        {2, Table::InputRegisters, 31, K::AnalogInputCode, 3, 7, 0},
        {2, Table::InputRegisters, 32, K::Hole, 4, 0, 0},
        {2, Table::InputRegisters, 64, K::Refused, 0, 0, 0},
        {2, Table::InputRegisters, 199, K::Refused, 0, 0, 0},
        {2, Table::InputRegisters, 1000, K::AnalogInputValue, 0, 0, 0},
        {2, Table::InputRegisters, 1063, K::AnalogInputValue, 3, 7, 1},
        {2, Table::InputRegisters, 1064, K::Hole, 4, 0, 0},
        {2, Table::InputRegisters, 1128, K::Refused, 0, 0, 0},
        {2, Table::InputRegisters, 314, K::Hole, 7, 0, 0}, // MQ32: no operations
        {2, Table::HoldingRegisters, 35, K::AnalogOutputCode, 4, 3, 0},
        {2, Table::HoldingRegisters, 36, K::Hole, 4, 4, 0},
        {2, Table::HoldingRegisters, 1070, K::AnalogOutputValue, 4, 3, 0},
        {2, Table::HoldingRegisters, 1072, K::Hole, 4, 4, 0},
        {2, Table::HoldingRegisters, 1097, K::AnalogOutputValue, 6, 0, 1},
        {2, Table::HoldingRegisters, 65535, K::Refused, 0, 0, 0},
    };
    const CardLayout layouts[] = {demo_layout(1), demo_layout(2)};
    for (const MapCase &c : cases) {
        const Point p = resolve(c.table, c.address, layouts[c.card - 1]);
        // Adds the card, table and address to a failure message, since all rows share the same
        // checks.
        SCOPED_TRACE(::testing::Message() << "card " << c.card << " table "
                                          << static_cast<int>(c.table) << " address " << c.address);
        EXPECT_EQ(c.kind, p.kind);
        // Holes and refused addresses are compared by kind alone; the slot and index in their rows
        // only help the reader.
        if (c.kind != K::Refused && c.kind != K::Hole) {
            EXPECT_EQ(c.slot, p.slot);
            EXPECT_EQ(c.index, p.index);
            EXPECT_EQ(c.half, p.half);
        }
    }
}

TEST(ModbusMap, PointsReadTheImage)
{
    CardImage image;
    image.layout = demo_layout(1);
    image.input_words[0] = 0x8001;
    image.output_words[1] = 0x0004;
    image.counter_values[6] = 0x12345678;
    image.counter_presets[6] = 0xCAFEF00D;
    // Captures the image by reference and resolves against its own layout, so address and value
    // come from the same card.
    auto read = [&](Table table, uint16_t address) {
        return read_point(resolve(table, address, image.layout), image);
    };
    EXPECT_EQ(1, read(Table::DiscreteInputs, 0));
    EXPECT_EQ(0, read(Table::DiscreteInputs, 1));
    EXPECT_EQ(1, read(Table::DiscreteInputs, 15));
    EXPECT_EQ(1, read(Table::Coils, 18));
    EXPECT_EQ(0x8001, read(Table::InputRegisters, 200));
    // The first register of a pair holds the high word, so 0x12345678 reads as 0x1234, then
    // 0x5678; presets follow the same order.
    EXPECT_EQ(0x1234, read(Table::InputRegisters, 312));
    EXPECT_EQ(0x5678, read(Table::InputRegisters, 313));
    EXPECT_EQ(0xCAFE, read(Table::HoldingRegisters, 312));
    EXPECT_EQ(0xF00D, read(Table::HoldingRegisters, 313));
    // Three registers per slot from 9000 put slot 6 at 9018, where the MQ31's type is read.
    EXPECT_EQ(0x21, read(Table::InputRegisters, 9018));
    EXPECT_EQ(8, read(Table::InputRegisters, 9024));
}

TEST(ModbusMap, AnalogValuesAreFloatsHighWordFirst)
{
    CardImage image;
    image.layout = demo_layout(2);
    image.analog_inputs[0][1] = 4095;  // MR21: +10 V
    image.analog_inputs[3][0] = 0;     // MR27: 4 mA
    image.analog_outputs[5][2] = 2048; // MR25
    // Joins two neighbouring registers, high word first, and reinterprets the 32 bits as a float.
    // The address must be the even one of a pair, or halves of two values would be mixed.
    auto value = [&](Table table, uint16_t address) {
        const uint32_t high = read_point(resolve(table, address, image.layout), image);
        const uint32_t low = read_point(resolve(table, address + 1, image.layout), image);
        return std::bit_cast<float>(high << 16 | low);
    };
    // Register 1002 is slot 0, channel 1, two registers per channel; the full code 4095 gives the
    // upper end of the range.
    EXPECT_FLOAT_EQ(10.0f, value(Table::InputRegisters, 1002));
    EXPECT_FLOAT_EQ(4.0f, value(Table::InputRegisters, 1048));
    // Register 1084 is 1000 + 5 * 16 + 2 * 2, so slot 5, channel 2. The step is 20 / 4095 from
    // -10, which puts code 2048 just above zero, at about 0.0024.
    EXPECT_FLOAT_EQ(static_cast<float>(2048 * 0.004884004884004884 - 10),
                    value(Table::HoldingRegisters, 1084));
    // No code was stored for this output, yet it must read 4 and not 0, because its range starts
    // there.
    EXPECT_FLOAT_EQ(4.0f, value(Table::HoldingRegisters, 1096)); // MR26 at rest
}

} // namespace
} // namespace vx40::gateway
