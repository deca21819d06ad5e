// vx40 list: every card found and the module in each of its slots.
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

// One card's result, collected before printing: either `info` is set or `error` says why it is
// not.
struct CardListing {
    uint8_t card;
    std::string location;
    std::optional<ModuleInfo> info; // none when identification failed
    std::string error;
};

// Bytes 0x12, 0x03 and 0x00 give "12:03:00", eight characters, which fit the eleven-character
// column that otherwise holds the model.
std::string identification_bytes(const SlotModule &module)
{
    return printf_string("%02X:%02X:%02X", unsigned{module.module_type},
                         unsigned{module.channel_code}, unsigned{module.range_code});
}

void print_text(const std::vector<CardListing> &cards, std::ostream &out)
{
    out << cards.size() << (cards.size() == 1 ? " card found\n" : " cards found\n");
    for (const CardListing &listing : cards) {
        // The card is counted in the line above but gets no block; list_verb has already written
        // its error to the error stream.
        if (!listing.info)
            continue;
        out << "VX40 - " << unsigned{listing.card}
            << (listing.location.empty() ? "" : " at " + listing.location) << "\n";
        for (uint8_t slot = 1; slot <= 8; ++slot) {
            const SlotModule module = slot_module(*listing.info, listing.card, slot);
            if (module.unknown()) {
                out << printf_string("  Module %c  %-11s ", slot_letter(slot),
                                     identification_bytes(module).c_str())
                    << "unknown module, not in the catalogue\n";
                continue;
            }
            out << printf_string("  Module %c  %-11s ", slot_letter(slot), module.model.c_str())
                << module.description << "\n";
        }
    }
}

void print_json(const std::vector<CardListing> &cards, std::ostream &out)
{
    JsonWriter json;
    json.begin_object().key("cards").begin_array();
    for (const CardListing &listing : cards) {
        json.begin_object().key("card").value(listing.card);
        // The key is left out when the location is unknown, so readers must not rely on it.
        if (!listing.location.empty())
            json.key("location").value(listing.location);
        if (!listing.info) {
            // A failed card stays in the array with "error" in place of "modules". Its object has
            // to be closed here because `continue` skips the closing at the end of the loop.
            json.key("error").value(listing.error).end_object();
            continue;
        }
        json.key("modules").begin_array();
        // All eight slots are written whatever ModuleCount says; slot_module fills in those that
        // were not reported as "Vide".
        for (uint8_t slot = 1; slot <= 8; ++slot) {
            const SlotModule module = slot_module(*listing.info, listing.card, slot);
            json.begin_object().key("slot").value(std::string(1, slot_letter(slot)));
            slot_json(json, module);
            json.end_object();
        }
        json.end_array().end_object();
    }
    json.end_array().end_object();
    out << json.text() << "\n";
}

} // namespace

int list_verb(const Command &command, Environment &environment)
{
    expect_operands(command, 0, 0, "no arguments");
    Session session(command, environment);
    const uint8_t count = session.open_cards();
    std::vector<CardListing> cards;
    int exit_code = kExitSuccess;
    for (uint8_t card = 1; card <= count; ++card) {
        CardListing listing{card, session.location(card), std::nullopt, {}};
        // Caught for each card so that one failure does not hide the others. With two cards of
        // which the first fails, the second is still listed, and the exit code is kExitRefused. A
        // failure of open_cards is not caught here and ends the verb.
        try {
            listing.info = session.identify(card);
        } catch (const RefusedError &error) {
            listing.error = error.what();
            environment.err << "vx40: " << listing.error << "\n";
            exit_code = kExitRefused;
        }
        cards.push_back(std::move(listing));
    }
    // Printing waits until every card has been asked, because the text starts with the total and
    // the JSON is a single document.
    if (command.json)
        print_json(cards, environment.out);
    else
        print_text(cards, environment.out);
    return exit_code;
}

} // namespace vx40::tool
