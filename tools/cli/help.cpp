#include "help.h"

#include "vx40_support/version_report.h"

#ifndef VX40_VERSION
#define VX40_VERSION "unknown"
#endif

namespace vx40::tool {

namespace {

constexpr std::string_view kToolHelp = R"(Usage: vx40 [--simulate[=RACK]] VERB [OPTIONS] [ARGUMENTS]

Checks and drives the VX40 I/O cards from the shell.

Verbs:
  list                       the cards found and the module in each slot
  info CARD                  the identification bytes of each slot
  read CARD SLOT             the inputs of a module, once
  write CARD SLOT VALUE...   sets the outputs of a module
  watch CARD SLOT            timestamped readings until Ctrl-C
  help [VERB]                this help, or the help of a verb

Options:
  --simulate[=RACK]  drive a simulated rack instead of the cards: the demo
                     rack, or RACK, e.g. --simulate='ML11-16-24,MR21-20;MQ31'
                     (cards separated by ';', slots A..H by ',')
  -h, --help         this help; 'vx40 VERB --help' for a verb
  --version          the tool's version

CARD is 1 to 4, in the order the cards are found; SLOT is A to H or 1 to 8.
Exit status: 0 success, 1 the card or the library refused, 2 usage error.
Try 'vx40 --simulate list' on a machine without a card.
)";

constexpr std::string_view kListHelp = R"(Usage: vx40 list [--json]

Opens the cards and shows, per card, the model name and the description of
the module in each slot A to H, as the main window of Config does.

  --json   one JSON object: {"cards": [{"card": 1, "modules": [{"slot": "A",
           "model": ..., "description": ...}, ...]}, ...]}
)";

constexpr std::string_view kInfoHelp = R"(Usage: vx40 info CARD [--json]

Shows what the card reported for each slot: the three identification bytes
(type code, channel code, range code) and the catalogue's model name, the
number of slots reported, and the card's TimerStarted value.

  --json   one JSON object with "card", "module_count", "timer_started" and
           "slots" (the reported slots: "slot", "type", "channel_code",
           "range_code", "model")
)";

constexpr std::string_view kReadHelp = R"(Usage: vx40 read CARD SLOT [--json]

Reads the module in the slot once, by its family:
  ML11, ML13, ML14   the input word, in hexadecimal and one column per line
                     (1 = input active)
  MR21, MR22, MR23, MR27
                     the eight codes (0..4095) and their values:
                     MR21 -10..10 V, MR22 0..5 V, MR23 0..20 mA,
                     MR27 4..20 mA (the conditioner's input current)
  MQ31               the counter value and the interrupt state byte
Other modules have no inputs to read (exit status 1).

  --json   one JSON object with "card", "slot", "model", "description",
           "kind" ("digital", "analog" or "counter") and the reading
)";

constexpr std::string_view kWriteHelp = R"(Usage: vx40 write CARD SLOT VALUE...
       vx40 write CARD SLOT [VALUE] --config BYTE    (MQ31)

Sets the outputs of the module in the slot, by its family:
  ML12, ML13, ML14, ML15
               one VALUE, the whole output word (bit 0 = line 1), in
               decimal, hexadecimal (0x...) or binary (0b...): 8 or 16 lines
  MR24, MR25, MR26
               four VALUEs, outputs 1 to 4, each a code 0..4095 or a value
               with its unit, converted to the nearest code: MR24 0..10 V,
               MR25 -10..10 V ('5V', '-2.5V'), MR26 4..20 mA ('12mA')
  MQ31         VALUE presets the counter (0..0xFFFFFFFF); --config BYTE
               writes the configuration byte first (0..255)
A value that does not fit the module is a usage error; nothing is written.

  --config BYTE   MQ31 only: the configuration byte
)";

constexpr std::string_view kWatchHelp = R"(Usage: vx40 watch CARD SLOT [--interval MS] [--count N] [--csv]

Reads the module in the slot (any module that 'vx40 read' reads) at a fixed
interval and prints one timestamped line per reading (local time, ISO 8601
with milliseconds), until Ctrl-C or N readings. Text rows show analog values
to four decimals; --csv gives every code and value in full.

  --interval MS   milliseconds between readings, 1 to 3600000 (default 500)
  --count N       stop after N readings
  --csv           comma-separated values with a header row:
                  digital  time,word,E1,...
                  analog   time,E1_code,E1_V,... (E1_mA for currents)
                  counter  time,value,irq
)";

} // namespace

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
    return std::string(kToolHelp);
}

std::string version_text() { return vx40::support::version_report("vx40", VX40_VERSION); }

} // namespace vx40::tool
