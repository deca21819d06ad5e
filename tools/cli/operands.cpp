#include "operands.h"

#include <string>

#include "failures.h"
#include "session.h"
#include "numbers.h"

namespace vx40::tool {

void expect_operands(const Command &command, std::size_t least, std::size_t most,
                     std::string_view what)
{
    // --card LOCATION stands for the CARD operand.
    const std::size_t card_option = command.card ? 1 : 0;
    const std::size_t given = command.operands.size() + card_option;
    if (given < least)
        throw UsageError(command.verb + " needs " + std::string(what));
    if (given > most)
        throw UsageError("too many arguments for " + command.verb + ": '" +
                         command.operands[most - card_option] + "'");
}

int digits_option(const Command &command)
{
    constexpr int kDefault = 6, kMost = 17; // 17 digits tell every double apart
    if (!command.digits)
        return kDefault;
    const auto digits = parse_unsigned(*command.digits, kMost);
    if (!digits || *digits == 0)
        throw UsageError("--digits takes a number from 1 to 17, not '" + *command.digits + "'");
    return static_cast<int>(*digits);
}

CardChoice parse_card_choice(std::string_view text)
{
    if (text.find(':') != std::string_view::npos && text.back() != ':')
        return {0, std::string(text)};
    return {parse_card(text), {}};
}

CardChoice card_choice(const Command &command, std::size_t *rest)
{
    if (command.card) {
        if (rest)
            *rest = 0;
        return parse_card_choice(*command.card);
    }
    if (command.operands.empty())
        throw UsageError(command.verb + " needs a CARD");
    if (rest)
        *rest = 1;
    return parse_card_choice(command.operands[0]);
}

CardAndSlot card_and_slot(const Command &command, std::size_t *rest)
{
    std::size_t next = 0;
    CardChoice card = card_choice(command, &next);
    if (next >= command.operands.size())
        throw UsageError(command.verb + " needs a SLOT");
    const uint8_t slot = parse_slot(command.operands[next]);
    if (rest)
        *rest = next + 1;
    return {std::move(card), slot};
}

} // namespace vx40::tool
