#include "modules.h"

#include <cmath>
#include <numbers>

#include "vx40.h"

namespace vx40::sim {

uint32_t Module::read(uint8_t, uint32_t, double) { return 0; }
void Module::write(uint8_t, uint32_t, double) {}
std::optional<AnalogInputs> Module::analog_inputs(double) const { return std::nullopt; }
bool Module::write_analog_outputs(const AnalogOutputs &) { return false; }

namespace {

constexpr uint32_t line_mask(int lines) { return lines >= 32 ? ~0u : (1u << lines) - 1; }

// Digital modules: inputs and outputs on register 0. The inputs arrive
// complemented, as the card's input stages deliver them: an active line is
// sent as a 0 bit.
class DigitalModule final : public Module {
public:
    DigitalModule(Identity identity, int input_lines, int output_lines)
        : Module(identity), input_lines_(input_lines), output_lines_(output_lines)
    {
    }

    uint32_t read(uint8_t reg, uint32_t, double now) override
    {
        if (reg != 0)
            return 0;
        if (input_lines_ == 0)
            return outputs_;
        if (held_levels_)
            return *held_levels_;
        return ~active_lines(now) & line_mask(input_lines_);
    }

    void write(uint8_t reg, uint32_t data, double) override
    {
        if (reg == 0 && output_lines_ > 0)
            outputs_ = data & line_mask(output_lines_);
    }

    uint32_t output_word() const override { return outputs_; }
    void hold_inputs(uint32_t levels) override { held_levels_ = levels; }

private:
    // One active line walking slowly across the inputs, two steps a second.
    uint32_t active_lines(double now) const
    {
        const auto step = static_cast<long long>(std::floor(now * 2.0));
        return 1u << (step % input_lines_);
    }

    int input_lines_;
    int output_lines_;
    uint32_t outputs_ = 0;
    std::optional<uint32_t> held_levels_;
};

// Analog input modules: eight channels on slow sine waves of distinct
// periods and phases. Frame-mode requests name two channels.
class AnalogInputModule final : public Module {
public:
    using Module::Module;

    std::optional<AnalogInputs> analog_inputs(double now) const override
    {
        if (held_)
            return *held_;
        AnalogInputs codes{};
        for (int channel = 0; channel < 8; ++channel) {
            const double period = 4.0 + channel;
            const double phase = channel * 0.7;
            const double wave = std::sin(2 * std::numbers::pi * now / period + phase);
            codes[channel] = static_cast<uint16_t>(std::lround(2047.5 + 1800.0 * wave));
        }
        return codes;
    }

    uint32_t read(uint8_t reg, uint32_t request, double now) override
    {
        if (reg != 0)
            return 0;
        const AnalogInputs codes = *analog_inputs(now);
        // Channel bytes are data bytes 2 and 4: channel - 1 in bits 5..7.
        const unsigned first = (request >> 13) & 7;
        const unsigned second = (request >> 29) & 7;
        return uint32_t{codes[first]} | uint32_t{codes[second]} << 16;
    }

    // The MR23 takes an output byte on register 0.
    void write(uint8_t reg, uint32_t data, double) override
    {
        if (reg == 0)
            output_ = data;
    }

    uint32_t output_word() const override { return output_; }
    void hold_analog_inputs(const AnalogInputs &codes) override { held_ = codes; }

private:
    std::optional<AnalogInputs> held_;
    uint32_t output_ = 0;
};

// Analog output modules: four 12-bit outputs that keep their codes.
class AnalogOutputModule final : public Module {
public:
    using Module::Module;

    bool write_analog_outputs(const AnalogOutputs &codes) override
    {
        for (std::size_t i = 0; i < codes.size(); ++i)
            outputs_[i] = codes[i] & 0x0FFF;
        return true;
    }

    // A frame-mode record carries two outputs, each as 12 bits with its
    // channel index in the top two bits of its high byte.
    void write(uint8_t reg, uint32_t data, double) override
    {
        if (reg != 0)
            return;
        for (int half = 0; half < 2; ++half) {
            const uint32_t field = data >> (16 * half);
            outputs_[(field >> 14) & 3] = static_cast<uint16_t>(field & 0x0FFF);
        }
    }

    AnalogOutputs analog_outputs() const override { return outputs_; }

private:
    AnalogOutputs outputs_{};
};

// Counter modules: register 0 is the count (read) and the preset (write),
// register 1 the configuration (write) and the interrupt state (read).
// Configuration bit 0 blocks the counter, bit 1 makes it count down.
// Interrupt state bit 0: the count passed zero since the last look.
class CounterModule final : public Module {
public:
    using Module::Module;

    uint32_t read(uint8_t reg, uint32_t, double now) override
    {
        advance(now);
        if (reg == 0)
            return static_cast<uint32_t>(count_);
        if (reg == 1) {
            const uint32_t state = zero_passed_ ? 1u : 0u;
            zero_passed_ = false;
            return state;
        }
        return 0;
    }

    void write(uint8_t reg, uint32_t data, double now) override
    {
        advance(now);
        if (reg == 0)
            count_ = data;
        else if (reg == 1)
            configuration_ = static_cast<uint8_t>(data);
    }

    void restart() override { zero_passed_ = false; }
    uint32_t output_word() const override { return static_cast<uint32_t>(count_); }
    uint8_t configuration() const override { return configuration_; }

private:
    static constexpr double kCountsPerSecond = 10.0;

    void advance(double now)
    {
        const auto due = static_cast<long long>(std::floor(now * kCountsPerSecond));
        const long long steps = due - last_step_;
        last_step_ = due;
        if (steps <= 0 || (configuration_ & 1))
            return;
        const long long next = (configuration_ & 2) ? count_ - steps : count_ + steps;
        if (next < 0 || next > 0xFFFFFFFFLL)
            zero_passed_ = true;
        count_ = next & 0xFFFFFFFFLL;
    }

    long long count_ = 0;
    long long last_step_ = 0;
    uint8_t configuration_ = 0;
    bool zero_passed_ = false;
};

int channel_lines(uint8_t channel_code) { return channel_code == VX40_CHANNELS_16 ? 16 : 8; }

} // namespace

std::unique_ptr<Module> make_module(Identity identity)
{
    const int lines = channel_lines(identity.channel_code);
    switch (identity.module_type) {
    case VX40_TYPE_ML11: return std::make_unique<DigitalModule>(identity, lines, 0);
    case VX40_TYPE_ML12: return std::make_unique<DigitalModule>(identity, 0, lines);
    case VX40_TYPE_ML13: return std::make_unique<DigitalModule>(identity, 8, 8);
    case VX40_TYPE_ML14: return std::make_unique<DigitalModule>(identity, 16, 8);
    case VX40_TYPE_ML15: return std::make_unique<DigitalModule>(identity, 0, lines);
    case VX40_TYPE_MR21: case VX40_TYPE_MR22: case VX40_TYPE_MR23: case VX40_TYPE_MR27:
        return std::make_unique<AnalogInputModule>(identity);
    case VX40_TYPE_MR24: case VX40_TYPE_MR25: case VX40_TYPE_MR26:
        return std::make_unique<AnalogOutputModule>(identity);
    case VX40_TYPE_MQ31: case VX40_TYPE_MQ32: case VX40_TYPE_MQ33: case VX40_TYPE_MQ34:
        return std::make_unique<CounterModule>(identity);
    default: return std::make_unique<Module>(identity);
    }
}

} // namespace vx40::sim
