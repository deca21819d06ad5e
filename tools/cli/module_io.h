// The library's module operations, chosen by what identification reported
// for the slot: what the module can do, a reading of its inputs, a write of
// its outputs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vx40_support/conversions.h"
#include "failures.h"
#include "slot_module.h"

namespace vx40::tool {

// What a module offers, by its identification bytes.
struct ModuleAbilities {
    int input_lines = 0;                    // digital inputs
    int output_lines = 0;                   // digital outputs
    const AnalogScale *inputs = nullptr;    // eight analog inputs
    const AnalogScale *outputs = nullptr;   // four analog outputs
    bool counter = false;                   // MQ31

    bool readable() const { return input_lines > 0 || inputs || counter; }
    bool writable() const { return output_lines > 0 || outputs || counter; }
};

ModuleAbilities abilities_of(const SlotModule &module);

// The module as a message names it: its model, or its bytes when the
// catalogue does not know them.
std::string module_name(const SlotModule &module);

enum class ReadingKind { Digital, Analog, Counter };

struct Reading {
    ReadingKind kind = ReadingKind::Digital;
    int lines = 0;                           // digital
    uint16_t word = 0;                       // digital: bit 0 = line 1, 1 = active
    const AnalogScale *scale = nullptr;      // analog
    std::array<uint16_t, 8> codes{};         // analog, channel 1 first
    uint32_t value = 0;                      // counter
    uint8_t interrupt_state = 0;             // counter
};

inline constexpr int kAnalogInputs = 8;
inline constexpr int kAnalogOutputs = 4;

// The kind and size of the module's readings, without values; throws
// RefusedError when the module has no inputs.
Reading reading_shape(const SlotModule &module);

// Throws RefusedError when the module has no inputs, CallFailure when the
// library refuses.
Reading read_module(const SlotModule &module);

// The readings of several modules of one card, in their order: the digital
// inputs in one frame cycle where the frame can carry them (slots from A on
// without a hole), the others one by one. Throws as read_module.
std::vector<Reading> read_card(const std::vector<SlotModule> &modules);

// Each throws RefusedError when the library refuses.
void write_digital(const SlotModule &module, uint16_t word);
void write_analog(const SlotModule &module, const std::array<uint16_t, kAnalogOutputs> &codes);
void write_counter_configuration(const SlotModule &module, uint8_t configuration);
void write_counter_preset(const SlotModule &module, uint32_t value);

// A library call on a module failed; the library's code is kept for a
// plainer message.
class CallFailure : public RefusedError {
public:
    CallFailure(const SlotModule &module, uint32_t code);
    SlotModule module;
    uint32_t code;
};

// Throws the CallFailure that names the library's last error when a call's
// `result` is 0.
void check_call(int result, const SlotModule &module);

// Throws the RefusedError that says the module cannot do `what` ("inputs to
// read", "outputs to write").
[[noreturn]] void refuse_module(const SlotModule &module, const char *what);

} // namespace vx40::tool
