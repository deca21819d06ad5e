// The module catalogue: the twenty module kinds the system knows.
#pragma once

#include <cstdint>

namespace vx40::core {

struct CatalogueRow {
    uint8_t ModuleType;
    uint8_t ChannelCode;
    uint8_t RangeCode;
    const char *ModelName;   // Windows-1252
    const char *Description; // Windows-1252
};

inline constexpr int kCatalogueRows = 20;

// The first row whose three identification bytes all equal these; row 0
// (the empty slot) when none does.
const CatalogueRow &find_catalogue_row(uint8_t module_type, uint8_t channel_code,
                                       uint8_t range_code);

} // namespace vx40::core
