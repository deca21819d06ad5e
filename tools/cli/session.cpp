/*
 * Puts a driver in front of the library's, opens the cards through it and undoes both on
 * destruction. The constructor stacks the layers, the former or simulated driver below and a
 * TraceDriver above, so that the TraceDriver sees the library's calls and keeps the last failure,
 * which card_lost and explain read later. The calls that choose a card go through open_cards,
 * whose flag tells the destructor to close the cards. Location and identification queries expect
 * the cards to be open already.
 */
#include "session.h"

#include "vx40_support/cp1252.h"
#include "error_text.h"
#include "failures.h"
#include "numbers.h"
#include "vx40_support/text.h"
#include "trace_driver.h"
#include "vx40_sim.h"

namespace vx40::tool {

namespace {

// CARD:FROM-TO, the card of the rack and the milliseconds after the start of
// the watch when it goes away and comes back.
SimulatedOutage parse_outage(const std::string &text, int cards)
{
    // In "1:1000-3500" the colon is at 1 and the dash at 6, so the parts are "1", the four
    // characters from 2, and "3500". The dash is sought from the colon on. If either is missing,
    // the three values stay empty and the check below throws.
    const auto colon = text.find(':');
    const auto dash = text.find('-', colon == std::string::npos ? 0 : colon);
    std::optional<uint64_t> card, from, to;
    if (colon != std::string::npos && dash != std::string::npos) {
        card = parse_unsigned(std::string_view(text).substr(0, colon), static_cast<uint64_t>(cards));
        from = parse_unsigned(std::string_view(text).substr(colon + 1, dash - colon - 1), 86'400'000);
        to = parse_unsigned(std::string_view(text).substr(dash + 1), 86'400'000);
    }
    // Card numbers start at 1, so 0 is refused. An end equal to the start is refused too, because
    // the outage excludes its end and would never take effect.
    if (!card || *card == 0 || !from || !to || *to <= *from)
        throw UsageError("--simulate-outage takes CARD:FROM-TO, a card of the rack and the "
                         "milliseconds after the start when it goes away and comes back, e.g. "
                         "1:1000-3500; not '" + text + "'");
    return SimulatedOutage{static_cast<int>(*card), std::chrono::milliseconds(*from),
                  std::chrono::milliseconds(*to)};
}

} // namespace

Session::Session(const Command &command, Environment &environment)
{
    // Read before anything is installed: it is the inner driver when nothing is simulated, and
    // what the destructor puts back.
    VX40_GetDriver(&former_driver_);
    VX40_Driver inner = former_driver_;
    if (command.simulate) {
        try {
            simulator_ = std::make_unique<sim::Simulator>(*command.simulate);
        } catch (const sim::RackError &error) {
            throw UsageError(std::string("--simulate: ") + error.what());
        }
        simulator_->set_recording(false); // a demonstration may run for hours
        inner = simulator_->driver();
        if (command.outage)
            outage_ = parse_outage(*command.outage, simulator_->card_count());
    }
    // The layer is installed without --trace too, with a null stream: it then writes nothing but
    // still records failures for card_lost and explain.
    driver_ = std::make_unique<TraceDriver>(inner, command.trace ? &environment.err : nullptr,
                                            environment.now);
    const VX40_Driver traced = driver_->driver();
    if (!VX40_SetDriver(&traced))
        throw RefusedError(describe_error(VX40_errors()));
    driver_installed_ = true;
}

Session::~Session()
{
    // The cards are closed while the driver that opened them is still in place, and the former
    // driver returns after that. The members are destroyed only after this body, so the simulator
    // and the TraceDriver outlive both calls.
    if (opened_)
        VX40_CloseAll();
    if (driver_installed_)
        VX40_SetDriver(&former_driver_);
}

void Session::close_all()
{
    // The tool's driver stays installed, so open_cards may be called again afterwards.
    VX40_CloseAll();
    opened_ = false;
}

std::string Session::location(uint8_t card) const
{
    char text[VX40_LOCATION_SIZE] = {};
    return VX40_CardLocation(card, text, sizeof text) ? std::string(text) : std::string();
}

std::string Session::card_name(uint8_t card) const
{
    const std::string where = location(card);
    return printf_string("card %u", unsigned{card}) + (where.empty() ? "" : " (" + where + ")");
}

// `where` should not be empty: location() gives an empty text for a card it cannot place, and the
// two would compare equal. open_chosen keeps to this by going by number when no location was
// given.
uint8_t Session::card_at(const std::string &where, uint8_t count) const
{
    for (uint8_t card = 1; card <= count; ++card)
        if (location(card) == where)
            return card;
    return 0;
}

SlotModule Session::module_in(const CardChoice &choice, uint8_t slot)
{
    const uint8_t card = open_chosen(choice);
    return slot_module(identify(card), card, slot);
}

uint8_t Session::open_chosen(const CardChoice &choice)
{
    if (choice.location.empty()) {
        open_card(choice.number);
        return choice.number;
    }
    const uint8_t count = open_cards();
    if (const uint8_t card = card_at(choice.location, count))
        return card;
    // The refusal lists the locations that do exist, so that the user can pick one. The list is
    // left out when there is nothing to show.
    std::string found;
    for (uint8_t card = 1; card <= count; ++card)
        found += (card == 1 ? "" : ", ") + location(card);
    throw RefusedError("no card at " + choice.location + (found.empty() ? "" : "; cards at " + found));
}

bool Session::card_lost(const CallFailure &failure) const
{
    // A code without a library name is taken for a system code that came up from the driver. The
    // third test catches a transfer failure that the library reported under another code; the
    // record lasts until forget_failures, so an earlier failure counts here too.
    const bool library_code = VX40_ErrorName(failure.code) != nullptr;
    return !library_code || failure.code == ERR_TRANSFER || driver_->last_failure() != 0;
}

std::string Session::explain(const CallFailure &failure) const
{
    const uint32_t transport = driver_->last_failure();
    const bool library_code = VX40_ErrorName(failure.code) != nullptr;
    // The driver's own code is preferred to the library's. If the library reports ERR_TRANSFER
    // while the driver recorded kNoDeviceCode, the message says that the card is gone. With no
    // recorded failure, a library error keeps its own message.
    const uint32_t cause = transport != 0 ? transport : failure.code;
    if (transport == 0 && library_code)
        return failure.what();
    const std::string text = failure.module.place() + ": ";
    if (cause == kNoDeviceCode)
        return text + "the card is gone (unplugged?): " + describe_error(cause);
    return text + "a transfer to the card failed: " + describe_error(cause);
}

void Session::forget_failures() { driver_->forget_failure(); }

void Session::simulate_outage(std::chrono::steady_clock::duration since_start)
{
    if (!outage_)
        return;
    // The start belongs to the outage and the end does not: with 1000-3500 the card is out at 1000
    // ms and back at 3500 ms. No state is kept between calls, so plug or unplug is repeated each
    // time. outage_ is set only together with simulator_, which is therefore not null here.
    if (since_start >= outage_->from && since_start < outage_->to)
        simulator_->unplug(outage_->card);
    else
        simulator_->plug(outage_->card);
}

namespace {

// Why a card that the platform's driver found could not be opened (no
// rights to its device node, say); empty when nothing was refused.
std::string open_failure()
{
    char device[64] = {};
    const uint32_t code = VX40_LastOpenFailure(device, sizeof device);
    if (code == 0)
        return {};
    return std::string(device[0] ? device : "a card") + " could not be opened: " +
           describe_system_error(code);
}

} // namespace

uint8_t Session::open_cards()
{
    uint8_t count = 0;
    opened_ = true; // a failed open may still leave cards behind to close
    if (!VX40_OpenDevices(&count)) {
        const uint32_t code = VX40_errors();
        std::string text = describe_error(code);
        // A device that refused to open explains more than the general hint, so the hint appears
        // only when nothing was refused and the code is ERR_NO_CARD.
        if (const std::string refused = open_failure(); !refused.empty())
            text += "; " + refused;
        else if (code == ERR_NO_CARD)
            text += " (is the card connected? 'vx40 --simulate list' shows a simulated rack)";
        throw RefusedError(text);
    }
    return count;
}

void Session::open_card(uint8_t card)
{
    const uint8_t count = open_cards();
    if (card > count)
        throw RefusedError(printf_string("card %u not found: %u card%s found", unsigned{card},
                                         unsigned{count}, count == 1 ? "" : "s"));
}

ModuleInfo Session::identify(uint8_t card)
{
    ModuleInfo info{};
    if (!VX40_GetInfosModule(card, 0, &info))
        throw RefusedError(printf_string("card %u: ", unsigned{card}) + describe_error(VX40_errors()));
    return info;
}

SlotModule Session::module_in(uint8_t card, uint8_t slot)
{
    open_card(card);
    return slot_module(identify(card), card, slot);
}

} // namespace vx40::tool
