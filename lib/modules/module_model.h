// The module models that the operations accept, by the identification bytes
// they look at, and the check that comes before anything is sent or touched.
#pragma once

#include <cstdint>
#include <optional>

namespace vx40::modules {

struct ModuleModel {
    uint8_t type;
    // The channel variant (0x16: sixteen lines, 0x08: eight); none = not examined.
    std::optional<uint8_t> channel_code;
};

namespace model {
inline constexpr ModuleModel ML11{0x01, std::nullopt};
inline constexpr ModuleModel ML11_16{0x01, 0x16};
inline constexpr ModuleModel ML11_8{0x01, 0x08};
inline constexpr ModuleModel ML12_16{0x02, 0x16};
inline constexpr ModuleModel ML12_8{0x02, 0x08};
inline constexpr ModuleModel ML13{0x03, std::nullopt};
inline constexpr ModuleModel ML14{0x04, std::nullopt};
inline constexpr ModuleModel ML15_8{0x05, 0x08};
inline constexpr ModuleModel ML15_16{0x05, 0x16};
inline constexpr ModuleModel MR21{0x11, std::nullopt};
inline constexpr ModuleModel MR22{0x12, std::nullopt};
inline constexpr ModuleModel MR23{0x13, std::nullopt};
inline constexpr ModuleModel MR24{0x14, std::nullopt};
inline constexpr ModuleModel MR25{0x15, std::nullopt};
inline constexpr ModuleModel MR26{0x16, std::nullopt};
inline constexpr ModuleModel MR27{0x17, std::nullopt};
inline constexpr ModuleModel MQ31{0x21, std::nullopt};
} // namespace model

// The slot holds that model. On failure the last error holds
// ERR_CARD_NOT_OPEN for a card number outside 1..4 and ERR_MODULE_TYPE for a
// slot outside 1..8, an empty slot, another model or another variant.
bool check_model(uint8_t card, uint8_t slot, ModuleModel model);

} // namespace vx40::modules
