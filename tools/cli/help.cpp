/*
 * Holds the help texts as constants compiled into the tool and hands out the one that fits a verb,
 * along with the version line. The texts are plain data: they repeat by hand what the option
 * table, the parser and the module readers do, so a change there has to be carried over here.
 * Nothing is printed from here; the callers get strings.
 */
#include "help.h"

#include "vx40_support/version_report.h"

#ifndef VX40_VERSION
// Stands in when the build defines no version. A definition from the build must be a string
// literal too, since it is passed on as text in version_text().
#define VX40_VERSION "unknown"
#endif

namespace vx40::tool {

namespace {

// Everything between the parentheses of a raw string is output as it stands, with indentation and
// line breaks. The text starts right after the opening parenthesis to avoid an empty first line,
// and a closing parenthesis directly followed by a double quote would end the literal early. This
// text also serves as the fallback of help_text().
constexpr std::string_view kToolHelp = R"(Usage: vx40 [--simulate[=RACK]] VERB [OPTIONS] [ARGUMENTS]

Checks and drives the VX40 I/O cards from the shell.

Verbs:
  list                       the cards found and the module in each slot
  info CARD                  the identification bytes of each slot
  read CARD SLOT             the inputs of a module, once
  write CARD SLOT VALUE...   sets the outputs of a module
  watch CARD SLOT            timestamped readings until Ctrl-C
  watch CARD:SLOT...         several slots, one row per scan
  help [VERB]                this help, or the help of a verb

Options:
  --simulate[=RACK]  drive a simulated rack instead of the cards: the demo
                     rack, or RACK, e.g. --simulate='ML11-16-24,MR21-20;MQ31'
                     (cards separated by ';', slots A..H by ',')
  --trace            every transfer on stderr: time, card, pipe, direction,
                     length, the bytes in hexadecimal and the result
  --card LOCATION    stands for CARD: the card where it sits, as 'vx40 list'
                     shows it (usb:1-2.4, sim:2, a driver device's name)
  -h, --help         this help; 'vx40 VERB --help' for a verb
  --version          the tool's version

CARD is 1 to 4, in the order the cards are found, or a location; SLOT is A
to H or 1 to 8.
Exit status: 0 success, 1 the card or the library refused, 2 usage error.
Try 'vx40 --simulate list' on a machine without a card.
)";

// Only --json is described, as it is the one option tied to this verb in the option table; those
// open to all verbs, such as --simulate and --trace, are left to the tool's help.
constexpr std::string_view kListHelp = R"(Usage: vx40 list [--json]

Opens the cards and shows, per card, its location and the model name and the
description of the module in each slot A to H, as the main window of Config
does; identification bytes that the catalogue does not know are shown as
they are.

  --json   one JSON object: {"cards": [{"card": 1, "location": "usb:1-2",
           "modules": [{"slot": "A", "empty": false, "known": true,
           "model": ..., "description": ..., "type": ..., "channel_code":
           ..., "range_code": ...}, ...]}, ...]}; an unknown module has
           "known": false and "model": null
)";

// The second usage line has no CARD because --card LOCATION takes its place.
constexpr std::string_view kInfoHelp = R"(Usage: vx40 info CARD [--json]
       vx40 info --card LOCATION [--json]

Shows what the card reported for each slot: the three identification bytes
(type code, channel code, range code) and the catalogue's model name, the
number of slots reported, and the card's TimerStarted value.

  --json   one JSON object with "card", "module_count", "timer_started" and
           "slots" (the reported slots: "slot", "type", "channel_code",
           "range_code", "empty", "known" (for a module), "model" (null
           when the catalogue does not know the bytes), "description")
)";

// In the input word 1 means active, although a frame carries the complement: read_card() inverts
// those bits so that both ways of reading agree with this text.
constexpr std::string_view kReadHelp = R"(Usage: vx40 read CARD SLOT [--json] [--digits N]

Reads the module in the slot once, by its family:
  ML11, ML13, ML14   the input word, in hexadecimal and one column per line
                     (1 = input active)
  MR21, MR22, MR23, MR27
                     the eight codes (0..4095) and their values:
                     MR21 -10..10 V, MR22 0..5 V, MR23 0..20 mA,
                     MR27 4..20 mA (the conditioner's input current)
  MQ31               the counter value and the interrupt state byte
Other modules have no inputs to read (exit status 1).

  --json       one JSON object with "card", "slot", "model", "description",
               "kind" ("digital", "analog" or "counter") and the reading;
               values to 15 significant digits
  --digits N   significant digits of the analog values in text, 1 to 17
               (default 6)
)";

// A negative value such as '-2.5V' needs no "--" before it, because the parser takes '-' followed
// by a digit as an operand. VALUE stands in brackets on the MQ31 line since --config may be given
// alone.
constexpr std::string_view kWriteHelp = R"(Usage: vx40 write CARD SLOT VALUE... [--codes] [--digits N]
       vx40 write CARD SLOT [VALUE] --config BYTE    (MQ31)

Sets the outputs of the module in the slot, by its family:
  ML12, ML13, ML14, ML15
               one VALUE, the whole output word (bit 0 = line 1), in
               decimal, hexadecimal (0x...) or binary (0b...): 8 or 16 lines
  MR24, MR25, MR26
               four VALUEs, outputs 1 to 4, each a value with its unit,
               converted to the nearest code: MR24 0..10 V, MR25 -10..10 V
               ('5V', '-2.5V'), MR26 4..20 mA ('12mA'); a bare number is
               refused (for an MR25 the code 0 is -10 V) unless --codes
  MQ31         VALUE presets the counter (0..0xFFFFFFFF); --config BYTE
               writes the configuration byte first (0..255)
A value that does not fit the module is a usage error; nothing is written.

  --codes         bare numbers are raw analog codes, 0..4095
  --config BYTE   MQ31 only: the configuration byte
  --digits N      significant digits of the values shown, 1 to 17 (default 6)
)";

// The condition on slots A, B, ... is the one read_card() tests: no digital slot number may exceed
// the count of digital modules. With digital modules in A and C the count is 2 but C is slot 3, so
// both are read one by one; in A and B they share a frame. At the default interval of 500 the
// scans are due 0, 500, 1000 ms and so on after the start.
constexpr std::string_view kWatchHelp = R"(Usage: vx40 watch CARD SLOT [OPTIONS]
       vx40 watch CARD:SLOT... [OPTIONS]       e.g. 1:A 1:C 2:B, sim:2:A
       vx40 watch --card LOCATION SLOT... [OPTIONS]

Reads modules (any that 'vx40 read' reads) at a fixed interval and prints
one timestamped line per scan (local time, ISO 8601 with milliseconds, taken
once per scan), until Ctrl-C, N scans or the duration. Scans fall on whole
multiples of the interval from the start. A card's digital inputs travel in
one frame cycle when they sit in slots A, B, ... without a hole; the other
modules are read one by one. With several slots, the columns are named by
card, slot and line or channel: 1A.E3, 1C.ch2, 1D.value.

  --interval MS    milliseconds between scans, 1 to 3600000 (default 500)
  --count N        stop after N scans
  --duration TIME  stop after TIME: 90s, 15m, 2h, 500ms (a bare number
                   counts seconds)
  --csv            comma-separated values with a header row:
                   digital  time,word,E1,...      (several slots: 1A.E1,...)
                   analog   time,E1_code,E1_V,... (E1_mA for currents)
                   counter  time,value,irq
  --json           one JSON object per line, flushed per scan: {"time": ...,
                   "readings": [{"card": 1, "slot": "A", "model": ...,
                   "kind": ..., ...}, ...]}; values to 15 significant digits
  --digits N       significant digits of analog values in text and CSV,
                   1 to 17 (default 6)
  --reconnect      when a card goes away, say so once on stderr, try again
                   every second and go on when it is back; a row of the
                   time and no values marks the gap ({"time": ..., "gap":
                   true} in JSON); a card back with other modules ends the
                   watch (exit status 1)
  --simulate-outage=CARD:FROM-TO
                   with --simulate: card CARD of the rack goes away FROM
                   milliseconds after the start and comes back at TO
)";

} // namespace

// Expects the verb as the parser leaves it: "help watch" arrives as "watch", and "help" alone as
// an empty string. Each call returns its own copy of the text.
std::string help_text(std::string_view verb)
{
    if (verb == "list")
        return std::string(kListHelp);
    if (verb == "info")
        return std::string(kInfoHelp);
    if (verb == "read")
        return std::string(kReadHelp);
    if (verb == "write")
        return std::string(kWriteHelp);
    if (verb == "watch")
        return std::string(kWatchHelp);
    // Reached for the empty verb and for any word without a branch above, so a verb added to
    // kVerbs shows the general help until it gets its own branch.
    return std::string(kToolHelp);
}

// The version is fixed when this file is compiled, so a new number shows only after the file is
// built again.
std::string version_text() { return vx40::support::version_report("vx40", VX40_VERSION); }

} // namespace vx40::tool
