#include "operands.h"

#include <string>

#include "failures.h"
#include "numbers.h"

namespace vx40::tool {

void expect_operands(const Command &command, std::size_t least, std::size_t most,
                     std::string_view what)
{
    const std::size_t given = command.operands.size();
    if (given < least)
        throw UsageError(command.verb + " needs " + std::string(what));
    if (given > most)
        throw UsageError("too many arguments for " + command.verb + ": '" +
                         command.operands[most] + "'");
}

CardAndSlot card_and_slot(const Command &command)
{
    return {parse_card(command.operands.at(0)), parse_slot(command.operands.at(1))};
}

} // namespace vx40::tool
