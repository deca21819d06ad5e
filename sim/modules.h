// Behaviour of the simulated plug-in modules, as the card's firmware sees them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace vx40::sim {

struct Identity {
    uint8_t module_type = 0x00;
    uint8_t channel_code = 0xFF;
    uint8_t range_code = 0xFF;
};

inline constexpr Identity kEmptySlot{};

using AnalogInputs = std::array<uint16_t, 8>;
using AnalogOutputs = std::array<uint16_t, 4>;

// One module in a slot. Times are in seconds of the simulation's clock.
class Module {
public:
    explicit Module(Identity identity) : identity_(identity) {}
    virtual ~Module() = default;
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;

    Identity identity() const { return identity_; }

    // A read request on a register; `request` is the record's data word
    // (the channel pair of a frame-mode analog request). Electrical levels.
    virtual uint32_t read(uint8_t reg, uint32_t request, double now);
    // A write of a register's data word.
    virtual void write(uint8_t reg, uint32_t data, double now);
    // All eight channels of an analog input module; nothing for other kinds.
    virtual std::optional<AnalogInputs> analog_inputs(double now) const;
    // All four channels of an analog output module; false for other kinds.
    virtual bool write_analog_outputs(const AnalogOutputs &codes);
    // The controller restarted: outputs off, transient state cleared.
    virtual void restart() {}

    // What tests look at and set.
    virtual uint32_t output_word() const { return 0; }
    virtual AnalogOutputs analog_outputs() const { return {}; }
    // Fixes the levels the card sends for the inputs (stops their movement).
    virtual void hold_inputs(uint32_t) {}
    virtual void hold_analog_inputs(const AnalogInputs &) {}
    virtual uint8_t configuration() const { return 0; }

private:
    Identity identity_;
};

// The module for identification bytes: behaviour by type code, identity as given.
std::unique_ptr<Module> make_module(Identity identity);

} // namespace vx40::sim
