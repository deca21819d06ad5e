// One run's use of the cards: the simulated rack if asked, the opened cards,
// and their closing at the end, whatever happens in between.
#pragma once

#include <cstdint>
#include <optional>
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
};

// The module of a slot as the main window of Config shows it: slots the
// answer did not describe are "Vide", "Aucun module présent".
SlotModule slot_module(const ModuleInfo &info, uint8_t card, uint8_t slot);

class Session {
public:
    // Installs the simulated rack when `simulate` holds a rack text (empty:
    // the demo rack); throws UsageError for a bad rack text.
    explicit Session(const std::optional<std::string> &simulate);
    // Closes every card, and removes the simulated rack this session installed.
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Opens the cards; the count found. Throws RefusedError.
    uint8_t open_cards();
    // Opens the cards and checks that `card` is among them. Throws RefusedError.
    void open_card(uint8_t card);
    // Identifies the modules of an open card. Throws RefusedError.
    ModuleInfo identify(uint8_t card);
    // Opens the card, identifies it and gives the slot's module.
    SlotModule module_in(uint8_t card, uint8_t slot);

private:
    bool simulated_ = false;
    bool opened_ = false;
};

} // namespace vx40::tool
