/*
 * Turns the argument list into a Command, or throws UsageError at the first thing that does not
 * fit. One pass sorts the arguments into verb, operands and options, and a table tells whether an
 * option takes a value and which verbs accept it. Options may stand before the verb, so whether
 * they suit it is checked only after the pass. Option values are kept as text; their numbers and
 * ranges are not checked here.
 */
#include "arguments.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "failures.h"

namespace vx40::tool {

namespace {

struct OptionRule {
    std::string_view name;
    bool takes_value;
    std::string_view verbs; // the verbs it belongs to, blank-separated; empty = all
};

// Names stand without their dashes. The parser keeps pointers to these rows and compares them to
// notice an option given twice, so each name needs exactly one row.
constexpr OptionRule kOptions[] = {
    {"simulate", false, ""}, // its value comes only with '='
    {"help", false, ""},     {"version", false, ""},
    {"trace", false, ""},
    {"json", false, "list info read watch"},
    {"csv", false, "watch"},
    {"card", true, "info read write watch"},
    {"codes", false, "write"},
    {"config", true, "write"},
    {"digits", true, "read write watch"},
    {"interval", true, "watch"},
    {"count", true, "watch"},
    {"duration", true, "watch"},
    {"reconnect", false, "watch"},
    {"simulate-outage", true, "watch"},
};

const OptionRule *find_option(std::string_view name)
{
    for (const OptionRule &rule : kOptions)
        if (rule.name == name)
            return &rule;
    return nullptr;
}

bool is_verb(std::string_view word)
{
    // "help" is tested apart because kVerbs does not contain it.
    return std::ranges::find(kVerbs, word) != std::end(kVerbs) || word == "help";
}

bool belongs_to(const OptionRule &rule, std::string_view verb)
{
    if (rule.verbs.empty())
        return true;
    std::string_view verbs = rule.verbs;
    while (!verbs.empty()) {
        const auto blank = verbs.find(' ');
        // Whole words are compared. For "read" in "info read write watch" the first round sees
        // "info", cuts it off, and the second round matches. At the last word `blank` is npos, and
        // substr() then takes all that is left.
        if (verbs.substr(0, blank) == verb)
            return true;
        verbs = blank == std::string_view::npos ? std::string_view{} : verbs.substr(blank + 1);
    }
    return false;
}

bool looks_like_operand(std::string_view argument)
{
    // "-2.5V" and "-.5" are operands, "-h" is not; a lone "-" and an empty argument count as
    // operands too. The cast is needed because isdigit() is undefined for negative char values.
    return argument.size() < 2 || argument[0] != '-' ||
           std::isdigit(static_cast<unsigned char>(argument[1])) || argument[1] == '.';
}

void set_option(Command &command, const OptionRule &rule, std::optional<std::string> value)
{
    const std::string_view name = rule.name;
    // A bare --simulate stores an empty string, which still differs from an option that was not
    // given. A new row in kOptions needs a branch in this chain, or the option is accepted without
    // effect.
    if (name == "simulate")
        command.simulate = value.value_or("");
    else if (name == "help")
        command.help = true;
    else if (name == "version")
        command.version = true;
    else if (name == "json")
        command.json = true;
    else if (name == "csv")
        command.csv = true;
    else if (name == "trace")
        command.trace = true;
    else if (name == "codes")
        command.codes = true;
    else if (name == "reconnect")
        command.reconnect = true;
    else if (name == "card")
        command.card = value;
    else if (name == "digits")
        command.digits = value;
    else if (name == "duration")
        command.duration = value;
    else if (name == "simulate-outage")
        command.outage = value;
    else if (name == "config")
        command.config = value;
    else if (name == "interval")
        command.interval = value;
    else if (name == "count")
        command.count = value;
}

} // namespace

Command parse_command_line(std::span<const std::string> arguments, std::string &verb_seen)
{
    Command command;
    std::vector<const OptionRule *> given;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // Tested before "--" is looked for, so a second "--" is an ordinary operand.
        if (options_ended || looks_like_operand(argument)) {
            if (command.verb.empty()) {
                if (!is_verb(argument))
                    throw UsageError("unknown verb '" + argument + "'");
                command.verb = argument;
                if (argument != "help")
                    verb_seen = argument;
            } else {
                command.operands.push_back(argument);
            }
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        // The short form skips the table, so repeating it is no error, while a second --help is
        // refused.
        if (argument == "-h") {
            command.help = true;
            continue;
        }
        if (argument.rfind("--", 0) != 0)
            throw UsageError("unknown option '" + argument + "'");
        const auto equals = argument.find('=');
        // For "--card=sim:2" `equals` is 6, so four characters from position 2 give "card".
        // Without '=' the count is npos and the rest of the argument is the name.
        const std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
        const OptionRule *rule = find_option(name);
        if (!rule)
            throw UsageError("unknown option '--" + name + "'");
        std::optional<std::string> value;
        if (equals != std::string::npos) {
            if (!rule->takes_value && rule->name != "simulate")
                throw UsageError("option '--" + name + "' takes no value");
            // Only the first '=' divides, so a value may contain more of them; "--card=" gives an
            // empty value.
            value = argument.substr(equals + 1);
        } else if (rule->takes_value) {
            if (i + 1 == arguments.size())
                throw UsageError("option '--" + name + "' needs a value");
            // The next argument is taken whatever it looks like, even with leading dashes, and the
            // increment keeps the loop from reading it again.
            value = arguments[++i];
        }
        if (std::ranges::find(given, rule) != given.end())
            throw UsageError("option '--" + name + "' given twice");
        given.push_back(rule);
        set_option(command, *rule, std::move(value));
    }
    // "help read" leaves the verb "read" with the help flag set, just as "read --help" does;
    // "help" alone leaves the verb empty.
    if (command.verb == "help") { // "vx40 help [VERB]" is "vx40 [VERB] --help"
        command.help = true;
        command.verb.clear();
        if (command.operands.size() > 1)
            throw UsageError("'help' takes one verb at most");
        if (!command.operands.empty()) {
            if (!is_verb(command.operands[0]) || command.operands[0] == "help")
                throw UsageError("no help on '" + command.operands[0] + "'");
            command.verb = verb_seen = command.operands[0];
        }
        command.operands.clear();
    }
    // A request for help or the version skips the checks below, so it is answered even without a
    // verb or with options that do not belong together.
    if (command.help || command.version)
        return command;
    if (command.verb.empty())
        throw UsageError("no verb given");
    for (const OptionRule *rule : given)
        if (!belongs_to(*rule, command.verb))
            throw UsageError("option '--" + std::string(rule->name) + "' does not apply to '" +
                             command.verb + "'");
    if (command.outage && !command.simulate)
        throw UsageError("--simulate-outage needs --simulate");
    if (command.json && command.csv)
        throw UsageError("--json and --csv exclude each other");
    return command;
}

} // namespace vx40::tool
