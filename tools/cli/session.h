// One run's use of the cards: the simulated rack if asked, the opened cards,
// and their closing at the end, whatever happens in between.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "arguments.h"
#include "environment.h"
#include "failures.h"
#include "module_io.h"
#include "slot_module.h"
#include "vx40.h"

namespace vx40::sim {
class Simulator;
}

namespace vx40::tool {

// A card as the command line names it: by number, or by location.
struct CardChoice {
    uint8_t number = 0;   // 1..4 when chosen by number
    std::string location; // otherwise
};

class TraceDriver;

// A card of the simulated rack that goes away for a while during a watch.
struct SimulatedOutage {
    int card;
    std::chrono::milliseconds from, to; // after the start of the watch
};

class Session {
public:
    // Puts the tool's own driver in front of the library's: the simulated
    // rack of --simulate (empty: the demo rack) or the driver in place, and
    // with --trace every transfer on the error stream. Throws UsageError for
    // a bad rack text, RefusedError when a card is open already.
    Session(const Command &command, Environment &environment);
    // Closes every card and gives the library its former driver back.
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
    SlotModule module_in(const CardChoice &card, uint8_t slot);
    // Opens the cards and gives the number of the chosen one. Throws RefusedError.
    uint8_t open_chosen(const CardChoice &choice);
    // The number of the open card at that location; 0 when none is there.
    uint8_t card_at(const std::string &location, uint8_t count) const;
    // Where an open card sits; empty when the driver cannot tell.
    std::string location(uint8_t card) const;
    // "card 2 (usb:1-4)"
    std::string card_name(uint8_t card) const;
    void close_all();

    // The failure's message, naming the cause where a transfer failed.
    std::string explain(const CallFailure &failure) const;
    // Whether the failure means that the card went away or stopped answering.
    bool card_lost(const CallFailure &failure) const;
    // Forgets the transfer failures seen so far.
    void forget_failures();

    // The simulated card of --simulate-outage goes away or comes back, by
    // the time since the watch began.
    void simulate_outage(std::chrono::steady_clock::duration since_start);

private:
    std::unique_ptr<sim::Simulator> simulator_;
    std::unique_ptr<TraceDriver> driver_;
    VX40_Driver former_driver_{};
    bool driver_installed_ = false;
    bool opened_ = false;
    std::optional<SimulatedOutage> outage_;
};

} // namespace vx40::tool
