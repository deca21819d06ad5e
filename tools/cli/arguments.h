// The command line: vx40 [--simulate[=RACK]] VERB [OPTIONS] [OPERANDS].
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vx40::tool {

struct Command {
    std::string verb;                    // empty when only --help or --version was asked
    std::vector<std::string> operands;   // in order
    std::optional<std::string> simulate; // rack text; empty for the demo rack
    bool help = false;
    bool version = false;
    bool json = false;                   // list, info, read, watch
    bool csv = false;                    // watch
    bool trace = false;                  // every transfer on the error stream
    bool codes = false;                  // write: analog values are raw codes
    bool reconnect = false;              // watch: wait for a card that went away
    std::optional<std::string> card;     // info, read, write, watch: a card by location
    std::optional<std::string> config;   // write: the MQ31 configuration byte
    std::optional<std::string> interval; // watch, milliseconds
    std::optional<std::string> count;    // watch, readings
    std::optional<std::string> duration; // watch
    std::optional<std::string> digits;   // read, write, watch: significant digits
    std::optional<std::string> outage;   // watch --simulate: CARD:FROM-TO, in milliseconds
};

// The verbs the tool knows, in the order the help lists them.
inline constexpr const char *kVerbs[] = {"list", "info", "read", "write", "watch"};

// Options may stand before or after the verb. An argument that starts with
// '-' and a digit is an operand (a negative value), and "--" ends the
// options. Throws UsageError; the verb of the command line (if any is known)
// goes into `verb_seen` so that the message can point at its help.
Command parse_command_line(std::span<const std::string> arguments, std::string &verb_seen);

} // namespace vx40::tool
