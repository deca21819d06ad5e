// The program's own copy of the module catalogue, row for row as the
// library's: listed by the EEPROM download dialog.
#pragma once

#include <array>
#include <cstdint>

namespace vx40::config {

struct CatalogueEntry {
    uint32_t code; // ModuleType | ChannelCode << 8 | RangeCode << 16
    const char *model_name;
    const char *description; // UTF-8
};

inline constexpr int kCatalogueSize = 20;

const std::array<CatalogueEntry, kCatalogueSize> &module_catalogue();

} // namespace vx40::config
