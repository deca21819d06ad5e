// vx40 write CARD SLOT VALUE...: the outputs of a module. Every value is
// checked against the module before anything is written.
#include <algorithm>
#include <cctype>

#include "failures.h"
#include "module_io.h"
#include "numbers.h"
#include "operands.h"
#include "session.h"
#include "text.h"
#include "verbs.h"

namespace vx40::tool {

namespace {

bool same_unit(std::string_view written, const char *symbol)
{
    return std::ranges::equal(written, std::string_view(symbol), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// A code 0..4095, or a value with the module's unit turned into the nearest code.
uint16_t analog_code(const std::string &text, const SlotModule &module, const AnalogScale &scale)
{
    const char *unit = unit_symbol(scale.unit);
    if (const auto code = parse_unsigned(text, kMaxAnalogCode))
        return static_cast<uint16_t>(*code);
    const auto quantity = parse_quantity(text);
    if (!quantity)
        throw UsageError(printf_string("'%s' is neither a code 0 to 4095 nor a value in %s",
                                       text.c_str(), unit));
    if (!same_unit(quantity->unit, unit))
        throw UsageError(printf_string("'%s': the outputs of %s take %s", text.c_str(),
                                       module.model.c_str(), unit));
    if (quantity->value < scale.low || quantity->value > scale.high)
        throw UsageError(printf_string("'%s' is outside the range of %s, %s to %s %s", text.c_str(),
                                       module.model.c_str(), format_value(scale.low).c_str(),
                                       format_value(scale.high).c_str(), unit));
    return nearest_code(scale, quantity->value);
}

int write_digital_word(const Command &command, const SlotModule &module, int lines,
                       Environment &environment)
{
    if (command.operands.size() != 3)
        throw UsageError(printf_string("%s takes one VALUE, the word of its %d outputs",
                                       module.model.c_str(), lines));
    const uint64_t max = (1u << lines) - 1;
    const auto word = parse_unsigned(command.operands[2], max);
    if (!word)
        throw UsageError(printf_string("VALUE '%s' does not fit the %d outputs of %s: 0 to 0x%X",
                                       command.operands[2].c_str(), lines, module.model.c_str(),
                                       static_cast<unsigned>(max)));
    write_digital(module, static_cast<uint16_t>(*word));
    environment.out << module.place() << ": " << module.model << " outputs set to "
                    << printf_string(lines > 8 ? "0x%04X" : "0x%02X", static_cast<unsigned>(*word))
                    << "\n";
    return kExitSuccess;
}

int write_analog_outputs(const Command &command, const SlotModule &module,
                         const AnalogScale &scale, Environment &environment)
{
    if (command.operands.size() != 2 + kAnalogOutputs)
        throw UsageError(printf_string("%s takes four VALUEs, outputs 1 to 4; %u given",
                                       module.model.c_str(),
                                       static_cast<unsigned>(command.operands.size() - 2)));
    std::array<uint16_t, kAnalogOutputs> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = analog_code(command.operands[2 + i], module, scale);
    write_analog(module, codes);
    environment.out << module.place() << ": " << module.model << " outputs set\n";
    for (std::size_t i = 0; i < codes.size(); ++i)
        environment.out << printf_string("S%u  %4u  %s %s\n", static_cast<unsigned>(i + 1),
                                         unsigned{codes[i]},
                                         format_value(scale.value_of(codes[i])).c_str(),
                                         unit_symbol(scale.unit));
    return kExitSuccess;
}

int write_counter(const Command &command, const SlotModule &module, Environment &environment)
{
    if (command.operands.size() > 3)
        throw UsageError("MQ31 takes one VALUE, the counter preset");
    std::optional<uint64_t> configuration, preset;
    if (command.config && !(configuration = parse_unsigned(*command.config, 0xFF)))
        throw UsageError("--config takes a byte, 0 to 255, not '" + *command.config + "'");
    if (command.operands.size() == 3 &&
        !(preset = parse_unsigned(command.operands[2], 0xFFFFFFFFu)))
        throw UsageError("VALUE '" + command.operands[2] +
                         "' is no counter preset: 0 to 0xFFFFFFFF");
    if (configuration) {
        write_counter_configuration(module, static_cast<uint8_t>(*configuration));
        environment.out << module.place() << ": MQ31 configuration set to "
                        << printf_string("0x%02X", static_cast<unsigned>(*configuration)) << "\n";
    }
    if (preset) {
        write_counter_preset(module, static_cast<uint32_t>(*preset));
        environment.out << module.place() << ": MQ31 counter preset to " << *preset << "\n";
    }
    return kExitSuccess;
}

} // namespace

int write_verb(const Command &command, Environment &environment)
{
    expect_operands(command, command.config ? 2 : 3, 2 + kAnalogOutputs,
                    command.config ? "CARD and SLOT" : "CARD, SLOT and VALUE");
    const auto [card, slot] = card_and_slot(command);
    Session session(command.simulate);
    const SlotModule module = session.module_in(card, slot);
    const ModuleAbilities abilities = abilities_of(module);
    if (!abilities.writable())
        refuse_module(module, "outputs to write");
    if (command.config && !abilities.counter)
        throw UsageError("--config is for the MQ31 counter; " + module.place() + " holds " +
                         module_name(module));
    if (abilities.counter)
        return write_counter(command, module, environment);
    if (abilities.outputs)
        return write_analog_outputs(command, module, *abilities.outputs, environment);
    return write_digital_word(command, module, abilities.output_lines, environment);
}

} // namespace vx40::tool
