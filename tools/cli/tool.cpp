/*
 * Runs one command line from parsing to exit code. Parsing comes first, help and version are
 * answered without touching a card, and otherwise the verb's function does the work. Errors travel
 * as exceptions and are turned into a message and an exit code in one place.
 */
#include "tool.h"

#include <exception>

#include "arguments.h"
#include "failures.h"
#include "help.h"
#include "verbs.h"

namespace vx40::tool {

namespace {

int run_verb(const Command &command, Environment &environment)
{
    if (command.verb == "list")
        return list_verb(command, environment);
    if (command.verb == "info")
        return info_verb(command, environment);
    if (command.verb == "read")
        return read_verb(command, environment);
    if (command.verb == "write")
        return write_verb(command, environment);
    // Whatever matched no test above runs as watch, so a new verb needs its own test before this
    // line.
    return watch_verb(command, environment);
}

} // namespace

int run(std::span<const std::string> arguments, Environment &environment)
{
    // Declared outside the try block so that the usage handler can still name it: "read" gives
    // "Try 'vx40 read --help'", an empty verb "Try 'vx40 --help'".
    std::string verb;
    try {
        const Command command = parse_command_line(arguments, verb);
        if (command.help) {
            environment.out << help_text(command.verb);
            return kExitSuccess;
        }
        if (command.version) {
            environment.out << version_text();
            return kExitSuccess;
        }
        return run_verb(command, environment);
    } catch (const UsageError &error) {
        environment.err << "vx40: " << error.what() << "\n"
                        << "Try 'vx40 " << (verb.empty() ? "" : verb + " ") << "--help'.\n";
        return kExitUsage;
    } catch (const RefusedError &error) {
        environment.err << "vx40: " << error.what() << "\n";
        return kExitRefused;
    } catch (const std::exception &error) {
        environment.err << "vx40: " << error.what() << "\n";
        return kExitRefused;
    }
}

} // namespace vx40::tool
