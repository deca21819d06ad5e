// The operands the verbs share.
#pragma once

#include <cstdint>
#include <string_view>

#include "arguments.h"
#include "session.h"

namespace vx40::tool {

// Throws UsageError unless the command has between `least` and `most` operands.
void expect_operands(const Command &command, std::size_t least, std::size_t most,
                     std::string_view what);

struct CardAndSlot {
    CardChoice card;
    uint8_t slot;
};
// CARD and SLOT from the operands, or SLOT alone after --card LOCATION; the
// operands that follow them start at `*rest`.
CardAndSlot card_and_slot(const Command &command, std::size_t *rest = nullptr);
// CARD from operand 0, or --card LOCATION; `*rest` as above.
CardChoice card_choice(const Command &command, std::size_t *rest = nullptr);
// --digits N, 1 to 17; the default when not given. Throws UsageError.
int digits_option(const Command &command);

// A CARD as written: 1..4, or a location ("usb:1-2", "sim:1"). Throws UsageError.
CardChoice parse_card_choice(std::string_view text);

} // namespace vx40::tool
