// One run's use of the cards: the simulated rack if asked, the opened cards,
// and their closing at the end, whatever happens in between.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "slot_module.h"
#include "vx40.h"

namespace vx40::tool {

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
