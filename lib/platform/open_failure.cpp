/*
 * Keeps one failure record per thread, overwritten by each new failure and copied out on request,
 * so a failure is visible only on the thread that noted it.
 */
#include "open_failure.h"

#include <algorithm>
#include <cstring>

#include "vx40.h"

namespace vx40::platform {

namespace {

struct OpenFailure {
    uint32_t code = 0;
    char device_node[32] = {};
};

thread_local OpenFailure last_failure;

} // namespace

void forget_open_failure() { last_failure = OpenFailure{}; }

void note_open_failure(uint32_t system_code, std::string_view device_node)
{
    last_failure.code = system_code;
    // Keeps at most 31 characters, which leaves room for the terminator.
    const std::size_t length = std::min(device_node.size(), sizeof last_failure.device_node - 1);
    std::memcpy(last_failure.device_node, device_node.data(), length);
    last_failure.device_node[length] = '\0';
}

} // namespace vx40::platform

// Returns 0 when nothing was noted. A null Device or a zero DeviceSize asks for the code alone; a
// short buffer gets a cut but terminated text, so size 5 holds 4 characters.
extern "C" VX40_API uint32_t VX40_CALL VX40_LastOpenFailure(char *Device, uint32_t DeviceSize)
{
    const auto &failure = vx40::platform::last_failure;
    if (Device && DeviceSize > 0) {
        const std::size_t length =
            std::min<std::size_t>(std::strlen(failure.device_node), DeviceSize - 1);
        std::memcpy(Device, failure.device_node, length);
        Device[length] = '\0';
    }
    return failure.code;
}
