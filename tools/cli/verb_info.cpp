// vx40 info CARD: the identification bytes of each slot and TimerStarted.
#include "failures.h"
#include "json_writer.h"
#include "numbers.h"
#include "operands.h"
#include "readings.h"
#include "session.h"
#include "vx40_support/text.h"
#include "verbs.h"

namespace vx40::tool {

namespace {

void print_text(const ModuleInfo &info, uint8_t card, std::ostream &out)
{
    out << "VX40 - " << unsigned{card} << "\n"
        << "slots reported: " << unsigned{info.ModuleCount} << "\n"
        << "TimerStarted: " << info.TimerStarted << "\n"
        << "slot  type  channel  range  model\n";
    // The text always has eight lines; slots beyond ModuleCount are marked as not reported.
    for (uint8_t slot = 1; slot <= 8; ++slot) {
        const SlotModule module = slot_module(info, card, slot);
        if (!module.reported) {
            out << printf_string("%c     not reported\n", slot_letter(slot));
            continue;
        }
        // The three bytes are printed for unknown modules too, where they are the only
        // identification there is. An empty slot does not count as unknown and shows its model
        // text.
        out << printf_string("%c     0x%02X  0x%02X     0x%02X   %s\n", slot_letter(slot),
                             unsigned{module.module_type}, unsigned{module.channel_code},
                             unsigned{module.range_code},
                             module.unknown() ? "unknown module" : module.model.c_str());
    }
}

void print_json(const ModuleInfo &info, uint8_t card, std::ostream &out)
{
    JsonWriter json;
    json.begin_object()
        .key("card").value(card)
        .key("module_count").value(info.ModuleCount)
        .key("timer_started").value(info.TimerStarted)
        .key("slots").begin_array();
    // Unlike the text, this leaves out slots that were not reported: a ModuleCount of 3 gives
    // three entries, in line with "module_count".
    for (uint8_t slot = 1; slot <= info.ModuleCount; ++slot) {
        const SlotModule module = slot_module(info, card, slot);
        json.begin_object().key("slot").value(std::string(1, slot_letter(slot)));
        slot_json(json, module);
        json.end_object();
    }
    json.end_array().end_object();
    out << json.text() << "\n";
}

} // namespace

int info_verb(const Command &command, Environment &environment)
{
    // The operands are checked before the session exists, so a wrong command line is refused
    // without installing a driver or opening a card.
    expect_operands(command, 1, 1, "CARD");
    const CardChoice choice = card_choice(command);
    Session session(command, environment);
    const uint8_t card = session.open_chosen(choice);
    // A failure here leaves by exception; the session's destructor still closes the cards, and
    // run() chooses the exit code.
    const ModuleInfo info = session.identify(card);
    if (command.json)
        print_json(info, card, environment.out);
    else
        print_text(info, card, environment.out);
    return kExitSuccess;
}

} // namespace vx40::tool
