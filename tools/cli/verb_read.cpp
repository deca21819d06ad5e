// vx40 read CARD SLOT: one reading of the module's inputs.
#include "failures.h"
#include "module_io.h"
#include "numbers.h"
#include "operands.h"
#include "readings.h"
#include "session.h"
#include "verbs.h"

namespace vx40::tool {

// Takes one reading of a slot and prints it as text or as a JSON object. Operands and digits are
// dealt with before the Session is made, and printing starts once the reading has succeeded, so a
// failed call leaves no half result on the output.
int read_verb(const Command &command, Environment &environment)
{
    expect_operands(command, 2, 2, "CARD and SLOT");
    const auto [choice, slot] = card_and_slot(command);
    const int digits = digits_option(command);
    Session session(command, environment);
    const SlotModule module = session.module_in(choice, slot);
    Reading reading;
    try {
        reading = read_module(module);
    } catch (const CallFailure &failure) {
        // The session is made outside the try block because it is needed here to put the failure
        // into words.
        throw RefusedError(session.explain(failure));
    }
    if (!command.json) {
        environment.out << module_heading(module) << "\n" << reading_text(reading, digits);
        return kExitSuccess;
    }
    JsonWriter json;
    json.begin_object()
        .key("card").value(module.card)
        .key("slot").value(std::string(1, slot_letter(slot)))
        .key("model").value(module.model)
        .key("description").value(module.description);
    reading_json(json, reading);
    json.end_object();
    environment.out << json.text() << "\n";
    return kExitSuccess;
}

} // namespace vx40::tool
