/*
 * Translates a Modbus address into a point of a card and reads that point from an image of the
 * card. resolve picks the decoder for bits or registers, which turns the address into slot, index
 * and word half by division and checks the slot's module for such a point. read_point then takes
 * the Point and fetches the value. The functions keep no state, so a Point is only as good as the
 * layout it was resolved with.
 */
#include "modbus_map.h"

#include "analog_values.h"

namespace vx40::gateway {

namespace {

constexpr int kLinesPerSlot = 16;
constexpr int kChannelsPerSlot = 8;
constexpr uint16_t kWordBase = 200;
constexpr uint16_t kCounterBase = 300;
constexpr uint16_t kValueBase = 1000;
// Eight channels of two registers each, as a float32 fills two.
constexpr int kValueRegistersPerSlot = 16;
constexpr uint16_t kIdentificationBase = 9000;
constexpr uint16_t kModuleCountAddress = 9024;

Point point(PointKind kind, int slot, int index = 0, int half = 0)
{
    return Point{kind, slot, index, half};
}

// Changes only the kind, so a hole still carries the slot and index of its address. That keeps it
// distinct from a default Point, which is Refused.
Point hole_unless(bool exists, Point p)
{
    if (!exists)
        p.kind = PointKind::Hole;
    return p;
}

Point bit_point(Table table, uint16_t address, const CardLayout &layout)
{
    if (address >= kSlots * kLinesPerSlot)
        return {};
    const int slot = address / kLinesPerSlot, line = address % kLinesPerSlot;
    const tool::ModuleAbilities &abilities = layout.slots[slot].abilities;
    if (table == Table::DiscreteInputs)
        return hole_unless(line < abilities.input_lines, point(PointKind::InputLine, slot, line));
    return hole_unless(line < abilities.output_lines, point(PointKind::OutputLine, slot, line));
}

// Decodes a register address by trying the blocks in rising order. The gaps between them fall
// through to the Refused point at the end. `inputs` selects the input registers, otherwise the
// holding registers.
Point register_point(bool inputs, uint16_t address, const CardLayout &layout)
{
    auto abilities = [&](int slot) -> const tool::ModuleAbilities & {
        return layout.slots[slot].abilities;
    };
    if (address < kSlots * kChannelsPerSlot) {
        const int slot = address / kChannelsPerSlot, channel = address % kChannelsPerSlot;
        if (inputs)
            return hole_unless(abilities(slot).inputs != nullptr,
                               point(PointKind::AnalogInputCode, slot, channel));
        // A slot's block is 8 channels wide whatever the module has, so channels from
        // kAnalogOutputs up are holes.
        return hole_unless(abilities(slot).outputs != nullptr && channel < kAnalogOutputs,
                           point(PointKind::AnalogOutputCode, slot, channel));
    }
    if (address >= kWordBase && address < kWordBase + kSlots) {
        const int slot = address - kWordBase;
        if (inputs)
            return hole_unless(abilities(slot).input_lines > 0, point(PointKind::InputWord, slot));
        return hole_unless(abilities(slot).output_lines > 0, point(PointKind::OutputWord, slot));
    }
    if (address >= kCounterBase && address < kCounterBase + 2 * kSlots) {
        // Each counter takes two registers: address 305 is offset 5, thus slot 2 and half 1, the
        // low word.
        const int offset = address - kCounterBase, slot = offset / 2;
        return hole_unless(abilities(slot).counter,
                           point(inputs ? PointKind::CounterValue : PointKind::CounterPreset, slot,
                                 0, offset % 2));
    }
    if (address >= kValueBase && address < kValueBase + kSlots * kValueRegistersPerSlot) {
        const int offset = address - kValueBase;
        const int slot = offset / kValueRegistersPerSlot;
        // Address 1037 is offset 37: slot 2, remainder 5, so channel 2 and its low word.
        const int channel = offset % kValueRegistersPerSlot / 2, half = offset % 2;
        if (inputs)
            return hole_unless(abilities(slot).inputs != nullptr,
                               point(PointKind::AnalogInputValue, slot, channel, half));
        return hole_unless(abilities(slot).outputs != nullptr && channel < kAnalogOutputs,
                           point(PointKind::AnalogOutputValue, slot, channel, half));
    }
    // Only input registers have this block; the same addresses as holding registers are refused.
    // Address 9007 is offset 7, so slot 2 and index 1, the channel code.
    if (inputs && address >= kIdentificationBase && address < kModuleCountAddress) {
        const int offset = address - kIdentificationBase;
        return point(PointKind::Identification, offset / 3, offset % 3);
    }
    if (inputs && address == kModuleCountAddress)
        return point(PointKind::ModuleCount, 0);
    return {};
}

// The cast keeps the low 16 bits: 0x12345678 gives 0x1234 for half 0 and 0x5678 for half 1.
uint16_t word_half(uint32_t value, int half)
{
    return static_cast<uint16_t>(half == 0 ? value >> 16 : value);
}

} // namespace

// The shift is done in 32 bits, so 16 lines give 0xFFFF; 4 lines give 0x000F and none gives 0.
// `lines` must stay below 32.
uint16_t line_mask(int lines) { return static_cast<uint16_t>((1u << lines) - 1); }

Point resolve(Table table, uint16_t address, const CardLayout &layout)
{
    switch (table) {
    case Table::DiscreteInputs:
    case Table::Coils: return bit_point(table, address, layout);
    case Table::InputRegisters: return register_point(true, address, layout);
    case Table::HoldingRegisters: return register_point(false, address, layout);
    }
    return {};
}

// Expects a point that resolve made with this image's layout: the slot and index go into the
// arrays unchecked. A refused point reads as 0 like a hole, so the caller must look at the kind to
// tell them apart.
uint16_t read_point(const Point &p, const CardImage &image)
{
    const int s = p.slot;
    const SlotLayout &slot = image.layout.slots[s];
    switch (p.kind) {
    case PointKind::Refused:
    case PointKind::Hole: return 0;
    case PointKind::InputLine: return (image.input_words[s] >> p.index) & 1;
    case PointKind::OutputLine: return (image.output_words[s] >> p.index) & 1;
    case PointKind::AnalogInputCode: return image.analog_inputs[s][p.index];
    case PointKind::InputWord: return image.input_words[s];
    case PointKind::CounterValue: return word_half(image.counter_values[s], p.half);
    case PointKind::AnalogInputValue:
        // The abilities pointer is not null here, since register_point makes the point a hole when
        // the module has no analog inputs. The output case below relies on the same rule.
        return word_half(value_bits(*slot.abilities.inputs, image.analog_inputs[s][p.index]), p.half);
    case PointKind::Identification:
        return p.index == 0 ? slot.module_type : p.index == 1 ? slot.channel_code : slot.range_code;
    case PointKind::ModuleCount: return image.layout.module_count;
    case PointKind::AnalogOutputCode: return image.analog_outputs[s][p.index];
    case PointKind::OutputWord: return image.output_words[s];
    case PointKind::CounterPreset: return word_half(image.counter_presets[s], p.half);
    case PointKind::AnalogOutputValue:
        return word_half(value_bits(*slot.abilities.outputs, image.analog_outputs[s][p.index]),
                         p.half);
    }
    return 0;
}

} // namespace vx40::gateway
