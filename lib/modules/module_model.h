// The module models that the operations accept, by the identification bytes
// they look at, and the check that comes before anything is sent or touched.
#pragma once

#include <cstdint>
#include <optional>

#include "card_table.h"
#include "failure.h"
#include "slot_check.h"
#include "vx40.h"

namespace vx40::modules {

struct ModuleModel {
    uint8_t type;
    // The channel variant (0x16: sixteen lines, 0x08: eight); none = not examined.
    std::optional<uint8_t> channel_code;
};

namespace model {
inline constexpr ModuleModel ML11{VX40_TYPE_ML11, std::nullopt};
inline constexpr ModuleModel ML11_16{VX40_TYPE_ML11, VX40_CHANNELS_16};
inline constexpr ModuleModel ML11_8{VX40_TYPE_ML11, VX40_CHANNELS_8};
inline constexpr ModuleModel ML12_16{VX40_TYPE_ML12, VX40_CHANNELS_16};
inline constexpr ModuleModel ML12_8{VX40_TYPE_ML12, VX40_CHANNELS_8};
inline constexpr ModuleModel ML13{VX40_TYPE_ML13, std::nullopt};
inline constexpr ModuleModel ML14{VX40_TYPE_ML14, std::nullopt};
inline constexpr ModuleModel ML15_8{VX40_TYPE_ML15, VX40_CHANNELS_8};
inline constexpr ModuleModel ML15_16{VX40_TYPE_ML15, VX40_CHANNELS_16};
inline constexpr ModuleModel MR21{VX40_TYPE_MR21, std::nullopt};
inline constexpr ModuleModel MR22{VX40_TYPE_MR22, std::nullopt};
inline constexpr ModuleModel MR23{VX40_TYPE_MR23, std::nullopt};
inline constexpr ModuleModel MR24{VX40_TYPE_MR24, std::nullopt};
inline constexpr ModuleModel MR25{VX40_TYPE_MR25, std::nullopt};
inline constexpr ModuleModel MR26{VX40_TYPE_MR26, std::nullopt};
inline constexpr ModuleModel MR27{VX40_TYPE_MR27, std::nullopt};
inline constexpr ModuleModel MQ31{VX40_TYPE_MQ31, std::nullopt};
} // namespace model

// The slot holds that model. On failure the last error holds
// ERR_CARD_NOT_OPEN for a card number outside 1..4 and ERR_MODULE_TYPE for a
// slot outside 1..8, an empty slot, another model or another variant.
inline bool check_model(uint8_t card, uint8_t slot, ModuleModel model)
{
    if (!core::check_identified_slot(card, slot))
        return false;
    const core::CardRecord &record = core::card_record(card);
    if (record.ModuleType[slot - 1] != model.type ||
        (model.channel_code && record.ChannelCode[slot - 1] != *model.channel_code))
        return core::fail(ERR_MODULE_TYPE);
    return true;
}

} // namespace vx40::modules
