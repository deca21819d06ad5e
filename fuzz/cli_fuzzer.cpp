// The vx40 command line, parsing only: the options and verbs, then the card,
// slot and value operands as the verbs read them. A bad command line is a
// UsageError; any other exception, or a crash, is a finding.
#include <cmath>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/failures.h"
#include "fuzz_input.h"
#include "cli/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    using namespace vx40::tool;
    // Arguments are separated by 0 bytes, as in argv.
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size && arguments.size() <= 16; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    if (size == 0)
        arguments.clear();
    std::string verb_seen;
    try {
        const Command command = parse_command_line(arguments, verb_seen);
        if (!command.verb.empty())
            VX40_FUZZ_CHECK(verb_seen == command.verb);
        for (const std::string &operand : command.operands) {
            if (const auto number = parse_unsigned(operand, 0xFFFFFFFFu))
                VX40_FUZZ_CHECK(*number <= 0xFFFFFFFFu);
            if (const auto quantity = parse_quantity(operand))
                VX40_FUZZ_CHECK(!quantity->unit.empty() && std::isfinite(quantity->value));
            try {
                const uint8_t card = parse_card(operand);
                VX40_FUZZ_CHECK(card >= 1 && card <= 4);
            } catch (const UsageError &) {
            }
            try {
                const uint8_t slot = parse_slot(operand);
                VX40_FUZZ_CHECK(slot >= 1 && slot <= 8);
                VX40_FUZZ_CHECK(slot_letter(slot) == 'A' + slot - 1);
            } catch (const UsageError &) {
            }
        }
    } catch (const UsageError &error) {
        VX40_FUZZ_CHECK(std::string(error.what()).size() > 0);
    }
    return 0;
}
