/*
 * Turns the command line into an Options value, or throws UsageError at the first argument it
 * cannot accept. One loop splits each argument into name and value, and the branch for the name
 * asks for the value or refuses one. Numbers and addresses are checked against their ranges before
 * they are stored, so the server and rack settings hold parsed values. What depends on two options
 * is checked after the loop.
 */
#include "options.h"

#include "failures.h"
#include "numbers.h"

namespace vx40::gateway {

namespace {

using tool::UsageError;

// Both limits are inclusive. The option's name is passed in so that the message can name it, as in
// "--scan: 1 to 60000 ms, not '0'".
std::chrono::milliseconds parse_ms(const std::string &option, const std::string &text,
                                   uint64_t min, uint64_t max)
{
    const auto value = tool::parse_unsigned(text, max);
    if (!value || *value < min)
        throw UsageError(option + ": " + std::to_string(min) + " to " + std::to_string(max) +
                         " ms, not '" + text + "'");
    return std::chrono::milliseconds(*value);
}

void parse_listen(const std::string &text, ServerSettings &settings)
{
    // Without a colon this is npos: substr then yields the whole text as the address, and the port
    // below is left empty, so the text is refused.
    const std::size_t colon = text.rfind(':');
    const auto address = parse_ipv4(std::string_view(text).substr(0, colon));
    const auto port = colon == std::string::npos
                          ? std::nullopt
                          : tool::parse_unsigned(text.substr(colon + 1), 65535);
    if (!address || !port || text.substr(colon + 1).empty())
        throw UsageError("--listen: ADDR:PORT with an IPv4 address, not '" + text + "'");
    settings.address = *address;
    settings.port = static_cast<uint16_t>(*port);
}

} // namespace

// When a single-valued option is repeated, the last one wins; --allow adds a network each time.
// --help does not stop the loop, so a wrong argument after it still throws.
Options parse_options(std::span<const std::string> arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i], value;
        bool has_value = false;
        // Splits at the first equals sign, so a value may contain more of them. Only names with
        // two dashes are split: "-h=x" stays whole and ends as an unknown option.
        if (const std::size_t equals = option.find('='); option.starts_with("--") &&
                                                         equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            has_value = true;
        }
        // Takes the next argument when no equals sign gave a value, and moves i past it so that
        // the loop does not read it as an option. The next argument is taken whatever it looks
        // like, even with leading dashes. The text stays in `value`, which the error messages
        // below quote.
        auto take_value = [&]() -> const std::string & {
            if (!has_value) {
                if (i + 1 >= arguments.size())
                    throw UsageError(option + " needs a value");
                value = arguments[++i];
                has_value = true;
            }
            return value;
        };
        // "--help=" is refused too, since has_value records the equals sign and not a non-empty
        // text.
        auto no_value = [&] {
            if (has_value)
                throw UsageError(option + " takes no value");
        };
        if (option == "--help" || option == "-h") {
            no_value();
            options.help = true;
        } else if (option == "--version") {
            no_value();
            options.version = true;
        } else if (option == "--listen") {
            parse_listen(take_value(), options.server);
        } else if (option == "--read-only") {
            no_value();
            options.server.policy.read_only = true;
        } else if (option == "--allow") {
            const auto network = parse_network(take_value());
            if (!network)
                throw UsageError("--allow: an IPv4 network such as 192.168.1.0/24, not '" + value + "'");
            options.server.peers.allow(*network);
        } else if (option == "--max-clients") {
            const auto count = tool::parse_unsigned(take_value(), 1024);
            if (!count || *count == 0)
                throw UsageError("--max-clients: 1 to 1024, not '" + value + "'");
            options.server.max_clients = static_cast<int>(*count);
        } else if (option == "--timeout") {
            options.server.timeout = parse_ms(option, take_value(), 1, 3600000);
        } else if (option == "--scan") {
            options.rack.scan_period = parse_ms(option, take_value(), 1, 60000);
        } else if (option == "--watchdog") {
            // The only duration here that may be 0, which Rack::watchdog_check reads as off.
            options.rack.watchdog = parse_ms(option, take_value(), 0, 86400000);
        } else if (option == "--simulate") {
            // The value is optional, so it is taken only from the --simulate=RACK form. In
            // "--simulate RACK" the second word is read as an argument of its own and refused as
            // unknown.
            options.simulate = has_value ? value : std::string();
        } else if (option == "--fault-card") {
            const auto card = tool::parse_unsigned(take_value(), 4);
            if (!card || *card == 0)
                throw UsageError("--fault-card: 1 to 4, not '" + value + "'");
            options.fault_card = static_cast<int>(*card);
        } else {
            // Quotes the argument as typed, with its equals sign and value, which `option` has
            // lost by now.
            throw UsageError("unknown option '" + arguments[i] + "'");
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (options.fault_card && !options.simulate)
        throw UsageError("--fault-card needs --simulate");
    return options;
}

// The defaults and limits are written out by hand. A change to RackSettings, such as its scan
// period of 20 ms, or to the parser above must be repeated here.
std::string help_text()
{
    return "Usage: vx40-modbus [OPTION]...\n"
           "Serves the VX40 cards to Modbus TCP clients: unit 1..4 is the card.\n"
           "\n"
           "  --listen ADDR:PORT   address and port to listen on (default 127.0.0.1:1502;\n"
           "                       port 0 takes a free one, logged at start)\n"
           "  --allow CIDR         accept only peers of this IPv4 network (repeatable)\n"
           "  --read-only          refuse every write (exception 0x01)\n"
           "  --max-clients N      connections at once (default 16)\n"
           "  --timeout MS         drop a client silent in mid-request or not reading\n"
           "                       its answers for that long (default 5000)\n"
           "  --scan MS            scan period of the inputs (default 20)\n"
           "  --watchdog MS        outputs to rest when no client wrote for MS (default off)\n"
           "  --simulate[=RACK]    a simulated rack (the demo rack, or a rack text)\n"
           "  --fault-card N       for tests, with --simulate: SIGUSR1 unplugs card N,\n"
           "                       SIGUSR2 plugs it back\n"
           "  --help, --version\n"
           "\n"
           "Modbus has no login: keep the default address, or use --allow and a firewall.\n"
           "The map of addresses is in vx40-modbus(8). SIGTERM or SIGINT end it, the cards\n"
           "closed.\n";
}

} // namespace vx40::gateway
