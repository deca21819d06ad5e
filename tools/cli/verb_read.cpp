// vx40 read CARD SLOT: one reading of the module's inputs.
#include "failures.h"
#include "module_io.h"
#include "numbers.h"
#include "operands.h"
#include "readings.h"
#include "session.h"
#include "verbs.h"

namespace vx40::tool {

int read_verb(const Command &command, Environment &environment)
{
    expect_operands(command, 2, 2, "CARD and SLOT");
    const auto [card, slot] = card_and_slot(command);
    Session session(command.simulate);
    const SlotModule module = session.module_in(card, slot);
    const Reading reading = read_module(module);
    if (!command.json) {
        environment.out << module_heading(module) << "\n" << reading_text(reading);
        return kExitSuccess;
    }
    JsonWriter json;
    json.begin_object()
        .key("card").value(card)
        .key("slot").value(std::string(1, slot_letter(slot)))
        .key("model").value(module.model)
        .key("description").value(module.description);
    reading_json(json, reading);
    json.end_object();
    environment.out << json.text() << "\n";
    return kExitSuccess;
}

} // namespace vx40::tool
