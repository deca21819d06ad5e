#include "session.h"

#include "error_text.h"
#include "failures.h"
#include "text.h"
#include "vx40_sim.h"

namespace vx40::tool {

Session::Session(const std::optional<std::string> &simulate)
{
    if (!simulate)
        return;
    char message[256] = {};
    if (!VX40_Sim_Install(simulate->c_str(), message, sizeof message))
        throw UsageError(std::string("--simulate: ") + message);
    simulated_ = true;
}

Session::~Session()
{
    if (opened_)
        VX40_CloseAll();
    if (simulated_)
        VX40_Sim_Uninstall();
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
