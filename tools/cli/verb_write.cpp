// vx40 write CARD SLOT VALUE...: the outputs of a module. Every value is
// checked against the module before anything is written.
#include <algorithm>
#include <cctype>

#include "failures.h"
#include "module_io.h"
#include "numbers.h"
#include "operands.h"
#include "readings.h"
#include "session.h"
#include "vx40_support/text.h"
#include "verbs.h"

namespace vx40::tool {

namespace {

// Turns the values of the command line into outputs of one module. write_verb finds the module
// through a Session and picks a writer by its abilities: counter, four analog outputs or one
// digital word. Each writer parses its values before its first write call, so a bad value leaves
// the outputs as they were. For analog outputs analog_code does the parsing, with same_unit
// accepting a unit in upper or lower case. A CallFailure from a write travels up to write_verb,
// where the session explains it.
bool same_unit(std::string_view written, const char *symbol)
{
    return std::ranges::equal(written, std::string_view(symbol), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// A value with the module's unit turned into the nearest code, or with
// --codes also a raw code 0..4095. A bare number is refused otherwise: for an
// MR25 the code 0 is -10 V, which nobody means by "0".
uint16_t analog_code(const std::string &text, const SlotModule &module, const AnalogScale &scale,
                     bool codes)
{
    const char *unit = unit_symbol(scale.unit);
    // The example in the message suits the module: a negative voltage where the range goes below
    // zero, otherwise 5V, or 12mA for a current.
    const char *example = scale.unit == Unit::Volt ? (scale.low < 0 ? "-2.5V" : "5V") : "12mA";
    // With --codes a plain number is tried as a code first, so 2048 is the code and not a
    // quantity. Text that is no code up to the limit goes on to be read as a value with a unit.
    if (codes)
        if (const auto code = parse_unsigned(text, kMaxAnalogCode))
            return static_cast<uint16_t>(*code);
    const auto quantity = parse_quantity(text);
    if (!quantity && codes)
        throw UsageError(printf_string("'%s' is neither a code 0 to 4095 nor a value in %s",
                                       text.c_str(), unit));
    if (!quantity)
        throw UsageError(printf_string("'%s' needs a unit: the outputs of %s take values in %s, "
                                       "e.g. '%s'; raw codes 0 to 4095 need --codes",
                                       text.c_str(), module.model.c_str(), unit, example));
    if (!same_unit(quantity->unit, unit))
        throw UsageError(printf_string("'%s': the outputs of %s take %s", text.c_str(),
                                       module.model.c_str(), unit));
    // Both ends of the range are accepted. The test comes before nearest_code so that a value
    // outside is refused rather than turned into some code.
    if (quantity->value < scale.low || quantity->value > scale.high)
        throw UsageError(printf_string("'%s' is outside the range of %s, %s to %s %s", text.c_str(),
                                       module.model.c_str(), format_value(scale.low).c_str(),
                                       format_value(scale.high).c_str(), unit));
    return nearest_code(scale, quantity->value);
}

// Sets the outputs together from one number, one bit per output. lines must not exceed 16, as the
// word is passed on as 16 bits.
int write_digital_word(const std::vector<std::string> &values, const SlotModule &module,
                       int lines, Environment &environment)
{
    if (values.size() != 1)
        throw UsageError(printf_string("%s takes one VALUE, the word of its %d outputs",
                                       module.model.c_str(), lines));
    // The lowest bits, one per output: 8 lines give 0xFF, 16 lines give 0xFFFF.
    const uint64_t max = (1u << lines) - 1;
    const auto word = parse_unsigned(values[0], max);
    if (!word)
        throw UsageError(printf_string("VALUE '%s' does not fit the %d outputs of %s: 0 to 0x%X",
                                       values[0].c_str(), lines, module.model.c_str(),
                                       static_cast<unsigned>(max)));
    write_digital(module, static_cast<uint16_t>(*word));
    // The width follows the module: a word of 5 shows as 0x05 with 8 lines and as 0x0005 with 16.
    environment.out << module.place() << ": " << module.model << " outputs set to "
                    << printf_string(lines > 8 ? "0x%04X" : "0x%02X", static_cast<unsigned>(*word))
                    << "\n";
    return kExitSuccess;
}

// Takes exactly four values, since write_analog sets the four outputs in one call and an omitted
// one would have no code to send.
int write_analog_outputs(const Command &command, const std::vector<std::string> &values,
                         const SlotModule &module, const AnalogScale &scale,
                         Environment &environment)
{
    if (values.size() != kAnalogOutputs)
        throw UsageError(printf_string("%s takes four VALUEs, outputs 1 to 4; %u given",
                                       module.model.c_str(), static_cast<unsigned>(values.size())));
    const int digits = digits_option(command);
    std::array<uint16_t, kAnalogOutputs> codes{};
    // Each value becomes a code before write_analog is called; a bad fourth value therefore stops
    // the first three too.
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = analog_code(values[i], module, scale, command.codes);
    write_analog(module, codes);
    environment.out << module.place() << ": " << module.model << " outputs set\n";
    // Shows the value the code stands for, not the text typed, so the rounding to the nearest code
    // is visible.
    for (std::size_t i = 0; i < codes.size(); ++i)
        environment.out << printf_string("S%u  %4u  %s %s\n", static_cast<unsigned>(i + 1),
                                         unsigned{codes[i]},
                                         format_digits(scale.value_of(codes[i]), digits).c_str(),
                                         unit_symbol(scale.unit));
    return kExitSuccess;
}

// Handles the configuration byte and the preset, either alone or both. No value at all gets this
// far when --config is given, as write_verb then asks for CARD and SLOT alone.
int write_counter(const Command &command, const std::vector<std::string> &values,
                  const SlotModule &module, Environment &environment)
{
    if (values.size() > 1)
        throw UsageError("MQ31 takes one VALUE, the counter preset");
    // Optionals keep a given 0 apart from an absent value, so a preset of 0 is still written.
    std::optional<uint64_t> configuration, preset;
    if (command.config && !(configuration = parse_unsigned(*command.config, 0xFF)))
        throw UsageError("--config takes a byte, 0 to 255, not '" + *command.config + "'");
    if (values.size() == 1 && !(preset = parse_unsigned(values[0], 0xFFFFFFFFu)))
        throw UsageError("VALUE '" + values[0] +
                         "' is no counter preset: 0 to 0xFFFFFFFF");
    // The configuration goes first, then the preset, each reported right after its write. If the
    // preset fails, the line about the configuration has already been printed and still holds.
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

// Checks in two stages: the operand count and the digits before a Session exists, then the options
// against the module found. The values themselves are parsed in the writers, because their form
// depends on the module.
int write_verb(const Command &command, Environment &environment)
{
    // With --config the values may be left out, so two operands are enough; the upper limit of six
    // leaves room for four analog values.
    expect_operands(command, command.config ? 2 : 3, 2 + kAnalogOutputs,
                    command.config ? "CARD and SLOT" : "CARD, SLOT and VALUE");
    // Receives the index of the first operand after card and slot, where the values begin.
    std::size_t rest = 0;
    const auto [choice, slot] = card_and_slot(command, &rest);
    const std::vector<std::string> values(command.operands.begin() + static_cast<std::ptrdiff_t>(rest),
                                          command.operands.end());
    digits_option(command);
    Session session(command, environment);
    const SlotModule module = session.module_in(choice, slot);
    const ModuleAbilities abilities = abilities_of(module);
    if (!abilities.writable())
        refuse_module(module, "outputs to write");
    // An option that does not fit the module is refused rather than ignored, and before anything
    // is written.
    if (command.config && !abilities.counter)
        throw UsageError("--config is for the MQ31 counter; " + module.place() + " holds " +
                         module_name(module));
    if (command.codes && !abilities.outputs)
        throw UsageError("--codes is for analog outputs; " + module.place() + " holds " +
                         module_name(module));
    try {
        // The counter is asked for first, then analog outputs; a writable module that has neither
        // is taken as digital.
        if (abilities.counter)
            return write_counter(command, values, module, environment);
        if (abilities.outputs)
            return write_analog_outputs(command, values, module, *abilities.outputs, environment);
        return write_digital_word(values, module, abilities.output_lines, environment);
    } catch (const CallFailure &failure) {
        throw RefusedError(session.explain(failure));
    }
}

} // namespace vx40::tool
