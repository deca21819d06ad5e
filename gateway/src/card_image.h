// What the gateway knows of one card: its modules, the latest scan of its
// inputs and the outputs last written, as the Modbus map shows them.
#pragma once

#include <array>
#include <cstdint>

#include "module_io.h"

namespace vx40::gateway {

inline constexpr int kSlots = 8;
inline constexpr int kAnalogInputs = tool::kAnalogInputs;
inline constexpr int kAnalogOutputs = tool::kAnalogOutputs;

struct SlotLayout {
    uint8_t module_type = 0;
    uint8_t channel_code = 0;
    uint8_t range_code = 0;
    tool::ModuleAbilities abilities; // none for an empty slot
};

struct CardLayout {
    uint8_t module_count = 0;
    std::array<SlotLayout, kSlots> slots{};

    bool operator==(const CardLayout &other) const;
};

struct CardImage {
    CardLayout layout;
    // Inputs, from the latest scan.
    std::array<uint16_t, kSlots> input_words{}; // bit k = line k + 1, 1 = active
    std::array<uint32_t, kSlots> counter_values{};
    std::array<std::array<uint16_t, kAnalogInputs>, kSlots> analog_inputs{};
    // Outputs as last written.
    std::array<uint16_t, kSlots> output_words{};
    std::array<std::array<uint16_t, kAnalogOutputs>, kSlots> analog_outputs{};
    std::array<uint32_t, kSlots> counter_presets{};
};

// The layout from the library's identification of a card.
CardLayout layout_of(const ModuleInfo &info);

// A change of a card's outputs that one request asks for, slot by slot;
// what it does not name keeps its last written value.
struct SlotEdit {
    uint16_t line_mask = 0; // digital output lines to set
    uint16_t line_bits = 0;
    uint8_t code_mask = 0;  // analog outputs to set, bit k = channel k + 1
    std::array<uint16_t, kAnalogOutputs> codes{};
    bool preset = false;    // MQ31 preset
    uint32_t preset_value = 0;

    bool empty() const { return line_mask == 0 && code_mask == 0 && !preset; }
};
using WriteBatch = std::array<SlotEdit, kSlots>;

// The outputs of `image` after `edit` of slot index `slot`.
void apply_edit(CardImage &image, int slot, const SlotEdit &edit);

} // namespace vx40::gateway
