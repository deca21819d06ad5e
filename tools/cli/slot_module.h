// What identification reported for a slot, as the programs show it.
#pragma once

#include <cstdint>
#include <string>

#include "vx40.h"

namespace vx40::tool {

// What a slot holds, as identification reported it, with UTF-8 texts.
struct SlotModule {
    uint8_t card = 0;
    uint8_t slot = 0;
    uint8_t module_type = 0;
    uint8_t channel_code = 0;
    uint8_t range_code = 0;
    bool reported = false; // the card's answer described this slot
    std::string model;
    std::string description;

    std::string place() const; // "card 1 slot A"
    // No module: the answer did not describe the slot, or named type 0.
    bool empty() const { return !reported || module_type == VX40_TYPE_EMPTY; }
    // A module whose bytes the catalogue does not know.
    bool unknown() const { return !empty() && model == "Vide"; }
};

// The module of a slot as the main window of Config shows it: slots the
// answer did not describe are "Vide", "Aucun module présent".
SlotModule slot_module(const ModuleInfo &info, uint8_t card, uint8_t slot);

} // namespace vx40::tool
