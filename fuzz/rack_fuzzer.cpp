// The simulator's rack text: the parser itself, and the C interface that
// reports why a text is bad into a caller's buffer of any size.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "rack.h"
#include "vx40.h"
#include "vx40_sim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    using namespace vx40;
    if (size == 0)
        return 0;
    // The first byte sizes the message buffer; the rest is the text.
    const std::size_t message_size = data[0] % 80;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);

    // The C interface takes at most the library's four cards; the C++
    // simulator more, for tests of the library's own limit.
    bool parsed = false;
    try {
        const std::vector<sim::CardLayout> rack = sim::parse_rack(text);
        VX40_FUZZ_CHECK(!rack.empty() && rack.size() <= sim::kMaxDevices);
        parsed = rack.size() <= VX40_SIM_MAX_CARDS;
    } catch (const sim::RackError &error) {
        VX40_FUZZ_CHECK(std::strlen(error.what()) > 0);
    }

    // The C interface stops at the first 0 byte, as C strings do.
    const std::string c_text = text.c_str();
    std::vector<char> message(message_size + 1, '\x7F');
    const int installed = VX40_Sim_Install(c_text.c_str(), message_size ? message.data() : nullptr,
                                           message_size);
    VX40_FUZZ_CHECK(installed == 0 || installed == 1);
    VX40_FUZZ_CHECK(message[message_size] == '\x7F'); // nothing beyond the buffer
    if (installed == 0 && message_size > 0)
        VX40_FUZZ_CHECK(std::memchr(message.data(), '\0', message_size) != nullptr);
    if (c_text == text)
        VX40_FUZZ_CHECK(installed == (parsed ? 1 : 0));
    if (installed)
        VX40_FUZZ_CHECK(VX40_Sim_Uninstall() == 1);
    return 0;
}
