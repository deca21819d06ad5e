/*
 * Checks a rack description, installs it as the simulated driver and words any refusal in French.
 * install_simulated_rack is the entry; rack_fault_text builds the message from the place of the
 * fault, the offending entry and, for an unknown model, the list of valid names.
 */
#include "simulated_rack.h"

namespace vx40::config {

namespace {

std::string quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

std::string place_of(const VX40_SimRackFault &fault)
{
    std::string place = "carte " + std::to_string(fault.card);
    // Slots 1 to 8 become letters: card 2, slot 3 gives "carte 2, emplacement C". With a slot
    // outside that range only the card is named.
    if (fault.slot > 0 && fault.slot <= 8)
        place += std::string(", emplacement ") + static_cast<char>('A' + fault.slot - 1);
    return place;
}

std::string valid_slots()
{
    std::string names;
    // A null name marks the end of the simulator's model list.
    for (std::size_t i = 0; const char *name = VX40_Sim_ModelName(i); ++i)
        names += (i == 0 ? "" : ", ") + std::string(name);
    return "Modèles connus : " + names +
           " ; « - » ou « Vide » pour un emplacement vide, ou trois octets d'identification comme 01:16:24.";
}

} // namespace

std::string rack_fault_text(std::string_view rack, const VX40_SimRackFault &fault)
{
    // The offset counts from the start of the same text that was checked. substr throws when the
    // offset lies past the end, hence the test; a length that is too long is merely cut.
    const std::string entry =
        quoted(fault.entry_offset <= rack.size() ? rack.substr(fault.entry_offset, fault.entry_length) : "");
    const std::string place = place_of(fault);
    switch (fault.kind) {
    case VX40_SIM_RACK_UNKNOWN_MODEL:
        return place + " : module inconnu " + entry + ".\n" + valid_slots();
    case VX40_SIM_RACK_BAD_BYTES:
        return place + " : des octets d'identification s'écrivent comme 01:16:24, pas " + entry + ".";
    case VX40_SIM_RACK_TOO_MANY_SLOTS:
        return place + " : une carte a huit emplacements, A à H ; pas de place pour " + entry + ".";
    case VX40_SIM_RACK_TOO_MANY_CARDS:
        return place + " : une baie a au plus " + std::to_string(VX40_SIM_MAX_CARDS) +
               " cartes ; pas de place pour " + entry + ".";
    case VX40_SIM_RACK_TRAILING_SEPARATOR:
        return place + " : rien après le dernier « ; » (retirez-le ; une carte vide s'écrit entre deux « ; »).";
    default:
        return "baie refusée.";
    }
}

std::string install_simulated_rack(const std::string &rack)
{
    VX40_SimRackFault fault{};
    // Checked first so that a malformed rack gets its detailed reason; a refusal by the install
    // below is then put down to an open card.
    if (VX40_Sim_CheckRack(rack.c_str(), &fault) == 0)
        return "baie simulée incorrecte : " + rack_fault_text(rack, fault);
    if (VX40_Sim_Install(rack.c_str(), nullptr, 0) == 0)
        return "la carte simulée ne peut pas être installée tant qu'une carte est ouverte.";
    return {};
}

} // namespace vx40::config
