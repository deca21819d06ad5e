// The simulated rack as a driver on the seam: device names, handles, the
// exchange log and the transport faults; each card's firmware does the rest.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "firmware.h"
#include "little_endian.h"
#include "rack.h"
#include "system_code.h"
#include "vx40.h"
#include "vx40_sim.h"

namespace vx40::sim {

namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\Ezusb-";
constexpr std::size_t kLogLimit = 100000;
// Byte 0 of a vendor request. Together with kCpuControlRegister in bytes 2 and 3 it stops or
// starts the controller; other well-formed requests are only logged and answered with 0.
constexpr uint8_t kFirmwareLoadRequest = 0xA0;
constexpr uint16_t kCpuControlRegister = 0xE600;

// The simulator whose driver the library uses now. It changes only after VX40_SetDriver has
// agreed, so the destructor can tell from it whether the library still needs the state.
Simulator *installed_simulator = nullptr;

// The probe index in a device name "\\.\Ezusb-N", N = 0..31.
std::optional<int> probe_index(const char *name)
{
    if (!name)
        return std::nullopt;
    std::string_view text(name);
    if (!text.starts_with(kDevicePrefix))
        return std::nullopt;
    text.remove_prefix(kDevicePrefix.size());
    // No leading zeros, so a device has just one name: "7" and "31" pass, "07" does not. Numbers
    // from 32 to 99 get through here and fail the range test at the end.
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[0] == '0'))
        return std::nullopt;
    int index = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        index = index * 10 + (digit - '0');
    }
    return index < static_cast<int>(kMaxDevices) ? std::optional<int>(index) : std::nullopt;
}

} // namespace

// One card: its firmware and the state of its connection. The optional members are faults armed
// for one use; being optional, they can tell "not armed" from a code or count of 0.
struct Device {
    explicit Device(const CardLayout &layout) : firmware(layout) {}
    Firmware firmware;
    bool present = true;
    uintptr_t open_handle = 0;
    bool held_in_reset = false;
    std::optional<uint32_t> fail_transfer;
    std::optional<uint32_t> fail_read;
    std::optional<uint32_t> write_count;
    std::optional<uint32_t> fail_close;
};

// What the driver callbacks work on, kept apart from Simulator so that it can outlive it. open,
// ioctl, close and Simulator's accessors take the mutex; now, record, device, module,
// vendor_request and bulk expect it to be held already and must not lock it again, since
// std::mutex is not recursive.
struct Simulator::State {
    mutable std::mutex mutex;
    std::deque<Device> devices;
    // An entry stays until close, also after an unplug. A transfer on such a handle therefore gets
    // ENODEV, and closing it still works.
    std::map<uintptr_t, int> handles; // handle -> index into devices
    // Only counts up, so a dead handle cannot come to mean a later open. It starts above 0 because
    // 0 stands for "not open".
    uintptr_t next_handle = 0x5100;
    std::deque<Exchange> log;
    bool recording = true;
    // Once set, the clock stands still at this value until the next set_time.
    std::optional<double> manual_time;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    double now() const
    {
        if (manual_time)
            return *manual_time;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void record(Exchange exchange)
    {
        if (!recording)
            return;
        if (log.size() == kLogLimit)
            log.pop_front();
        log.push_back(std::move(exchange));
    }

    // Cards count from 1. The exception is meant for callers of Simulator's methods; the driver
    // callbacks find their device through the handle and do not come here.
    Device &device(int card)
    {
        if (card < 1 || card > static_cast<int>(devices.size()))
            throw std::out_of_range("no simulated card " + std::to_string(card));
        return devices[static_cast<std::size_t>(card - 1)];
    }

    Module &module(int card, int slot)
    {
        if (slot < 1 || slot > 8)
            throw std::out_of_range("no slot " + std::to_string(slot));
        Module *found = device(card).firmware.module(slot);
        if (!found)
            throw std::out_of_range("slot " + std::to_string(slot) + " of card " +
                                    std::to_string(card) + " is empty");
        return *found;
    }

    uintptr_t open(const char *name);
    uint32_t ioctl(uintptr_t handle, uint32_t code, const void *in, uint32_t in_size, void *out,
                   uint32_t out_size, uint32_t *transferred);
    uint32_t close(uintptr_t handle);

private:
    uint32_t vendor_request(Device &device, bool live, int card, const uint8_t *record,
                            uint32_t size);
    uint32_t bulk(Device &device, bool live, int card, uint32_t code, uint32_t pipe,
                  uint8_t *buffer, uint32_t size, uint32_t *transferred);
};

uintptr_t Simulator::State::open(const char *name)
{
    std::lock_guard lock(mutex);
    const auto index = probe_index(name);
    const bool exists = index && *index < static_cast<int>(devices.size());
    Exchange exchange{Exchange::Kind::Open, exists ? *index + 1 : 0, name ? name : "", 0, {}, 0};
    uintptr_t handle = 0;
    // Testing `exists` first keeps an empty index from being dereferenced. The caller sees only
    // handle 0 on failure; the reason goes into the log.
    if (!exists || !devices[static_cast<std::size_t>(*index)].present) {
        exchange.status = system_code(ENOENT);
    } else if (devices[static_cast<std::size_t>(*index)].open_handle != 0) {
        exchange.status = system_code(EBUSY); // a USB device is claimed once
    } else {
        handle = next_handle++;
        handles[handle] = *index;
        devices[static_cast<std::size_t>(*index)].open_handle = handle;
    }
    record(std::move(exchange));
    return handle;
}

uint32_t Simulator::State::ioctl(uintptr_t handle, uint32_t code, const void *in,
                                 uint32_t in_size, void *out, uint32_t out_size,
                                 uint32_t *transferred)
{
    std::lock_guard lock(mutex);
    const auto found = handles.find(handle);
    if (found == handles.end())
        return system_code(EBADF);
    const int card = found->second + 1;
    Device &target = devices[static_cast<std::size_t>(found->second)];
    // A handle from before an unplug stays dead.
    const bool live = target.present && target.open_handle == handle;
    const auto *input = static_cast<const uint8_t *>(in);
    if (code == VX40_IOCTL_VENDOR_REQUEST)
        return vendor_request(target, live, card, input, in_size);
    if (code != VX40_IOCTL_BULK_WRITE && code != VX40_IOCTL_BULK_READ)
        return system_code(EINVAL);
    // For bulk transfers `in` holds just the pipe number, and `out` is the data buffer in both
    // directions. A call refused here is not logged and uses up no armed fault.
    if (!input || in_size != 4 || !transferred || (!out && out_size != 0))
        return system_code(EINVAL);
    return bulk(target, live, card, code, le32(input), static_cast<uint8_t *>(out), out_size,
                transferred);
}

uint32_t Simulator::State::vendor_request(Device &target, bool live, int card,
                                          const uint8_t *request, uint32_t size)
{
    Exchange exchange{Exchange::Kind::VendorRequest, card, {}, 0, {}, 0};
    if (request)
        exchange.bytes.assign(request, request + size);
    if (!live) {
        exchange.status = system_code(ENODEV);
    } else if (!request || size != VX40_VENDOR_REQUEST_SIZE) {
        exchange.status = system_code(EINVAL);
    } else if (request[0] == kFirmwareLoadRequest && le16(&request[2]) == kCpuControlRegister) {
        const bool hold = request[9] & 1;
        // Restarts only on the step from held to released: a release without a hold before it
        // changes nothing.
        if (target.held_in_reset && !hold)
            target.firmware.restart();
        target.held_in_reset = hold;
    }
    const uint32_t status = exchange.status;
    record(std::move(exchange));
    return status;
}

// The order of the checks decides the outcome: a dead handle leaves armed faults armed, and an
// armed fault strikes even while the controller is held in reset. `transferred` is written only on
// success.
uint32_t Simulator::State::bulk(Device &target, bool live, int card, uint32_t code,
                                uint32_t pipe, uint8_t *buffer, uint32_t size,
                                uint32_t *transferred)
{
    const bool writing = code == VX40_IOCTL_BULK_WRITE;
    Exchange exchange{writing ? Exchange::Kind::BulkWrite : Exchange::Kind::BulkRead,
                      card, {}, pipe, {}, 0};
    // The bytes are copied only for the log: a demonstration keeps none.
    if (writing && buffer && recording)
        exchange.bytes.assign(buffer, buffer + size);
    // Moves the exchange into the log, so a path may call it only once, after filling in the
    // bytes.
    auto finish = [&](uint32_t status) {
        exchange.status = status;
        record(std::move(exchange));
        return status;
    };

    if (!live)
        return finish(system_code(ENODEV));
    // Goes before the read fault: with both armed, a read takes this one and the next read takes
    // the other. The firmware is not involved, so the bytes of a failed write never reach the
    // card.
    if (target.fail_transfer) {
        const uint32_t status = *target.fail_transfer;
        target.fail_transfer.reset();
        return finish(status);
    }
    if (!writing && target.fail_read) {
        const uint32_t status = *target.fail_read;
        target.fail_read.reset();
        return finish(status);
    }
    if (target.held_in_reset)
        return finish(system_code(EPIPE)); // the controller does not run
    if (writing) {
        if (pipe != VX40_PIPE_COMMANDS)
            return finish(system_code(EINVAL));
        // The card gets all the bytes even when a miscount is armed. With 64 bytes sent and a
        // count of 10 armed, it acts on 64 and the host is told 10.
        target.firmware.receive({buffer, size}, now());
        *transferred = target.write_count.value_or(size);
        target.write_count.reset();
        return finish(0);
    }
    if (pipe != VX40_PIPE_ANSWERS && pipe != VX40_PIPE_IDENT)
        return finish(system_code(EINVAL));
    auto answer = target.firmware.take_answer(pipe);
    if (!answer)
        return finish(system_code(ETIMEDOUT)); // the card has nothing to say
    if (recording)
        exchange.bytes = *answer;
    if (answer->size() > size)
        return finish(system_code(EOVERFLOW)); // the card sent more than the host asked for
    // A read of size 0 may come with a null buffer, which memcpy must not be given even for no
    // bytes.
    if (!answer->empty())
        std::memcpy(buffer, answer->data(), answer->size());
    *transferred = static_cast<uint32_t>(answer->size());
    return finish(0);
}

uint32_t Simulator::State::close(uintptr_t handle)
{
    std::lock_guard lock(mutex);
    const auto found = handles.find(handle);
    if (found == handles.end())
        return system_code(EBADF);
    Device &target = devices[static_cast<std::size_t>(found->second)];
    Exchange exchange{Exchange::Kind::Close, found->second + 1, {}, 0, {}, 0};
    // After an unplug and a new open the device belongs to another handle; closing the old one
    // must not release that claim.
    if (target.open_handle == handle)
        target.open_handle = 0;
    handles.erase(found);
    // The handle is already gone, so an armed failure is only reported: a second close of it gets
    // EBADF.
    if (target.fail_close) {
        exchange.status = *target.fail_close;
        target.fail_close.reset();
    }
    const uint32_t status = exchange.status;
    record(std::move(exchange));
    return status;
}

Simulator::Simulator(std::string_view rack) : state_(std::make_unique<State>())
{
    for (const CardLayout &layout : parse_rack(rack))
        state_->devices.emplace_back(layout);
}

// If the library refuses to let go, uninstall leaves installed_simulator set and the state is
// deliberately not freed, because the library's driver still points to it.
Simulator::~Simulator()
{
    uninstall();
    if (installed_simulator == this) {
        // Still the library's driver: its state must outlive this object.
        (void)state_.release();
        installed_simulator = nullptr;
    }
}

// The lambdas capture nothing and so convert to C function pointers. The context is the State, not
// this object, which lets the driver go on working after the Simulator is destroyed.
VX40_Driver Simulator::driver()
{
    VX40_Driver seam{};
    seam.context = state_.get();
    seam.open = [](void *context, const char *name) {
        return static_cast<State *>(context)->open(name);
    };
    seam.ioctl = [](void *context, uintptr_t handle, uint32_t code, const void *in,
                    uint32_t in_size, void *out, uint32_t out_size, uint32_t *transferred) {
        return static_cast<State *>(context)->ioctl(handle, code, in, in_size, out, out_size,
                                                    transferred);
    };
    seam.close = [](void *context, uintptr_t handle) {
        return static_cast<State *>(context)->close(handle);
    };
    return seam;
}

// May take over from another simulator. That one's uninstall then does nothing, which is why
// VX40_Sim_Install can delete the old rack after installing the new one.
bool Simulator::try_install()
{
    const VX40_Driver seam = driver();
    if (!VX40_SetDriver(&seam))
        return false;
    installed_simulator = this;
    return true;
}

void Simulator::install()
{
    if (!try_install())
        throw std::runtime_error(kBusyMessage);
}

// Takes no lock, because closing a card comes back into State::close, which locks the mutex
// itself.
void Simulator::uninstall()
{
    if (installed_simulator != this)
        return;
    // Every card, also those after one that fails to close (VX40_CloseAll
    // stops there): the library must keep no handle of this driver.
    for (uint8_t card = 1; card <= 4; ++card)
        VX40_CloseDevice(card);
    if (!VX40_SetDriver(nullptr)) {
        // A card opened meanwhile by another thread: the library goes on
        // using this driver.
        std::fprintf(stderr, "vx40 simulator: a card is still open; "
                             "the simulated rack stays installed\n");
        return;
    }
    installed_simulator = nullptr;
}

// Unplugged cards count too.
int Simulator::card_count() const
{
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->devices.size());
}

std::vector<Exchange> Simulator::exchanges() const
{
    std::lock_guard lock(state_->mutex);
    return {state_->log.begin(), state_->log.end()};
}

void Simulator::clear_exchanges()
{
    std::lock_guard lock(state_->mutex);
    state_->log.clear();
}

void Simulator::set_recording(bool on)
{
    std::lock_guard lock(state_->mutex);
    state_->recording = on;
}

void Simulator::set_time(double seconds)
{
    std::lock_guard lock(state_->mutex);
    state_->manual_time = seconds;
}

// For a counter module this is the count as of its last read or write, not brought up to the
// present time.
uint32_t Simulator::output_word(int card, int slot) const
{
    std::lock_guard lock(state_->mutex);
    return state_->module(card, slot).output_word();
}

std::array<uint16_t, 4> Simulator::analog_outputs(int card, int slot) const
{
    std::lock_guard lock(state_->mutex);
    return state_->module(card, slot).analog_outputs();
}

uint8_t Simulator::configuration(int card, int slot) const
{
    std::lock_guard lock(state_->mutex);
    return state_->module(card, slot).configuration();
}

// The levels are sent as given, so active lines are 0 bits: 0xFE means that only the first of
// eight inputs is active.
void Simulator::hold_inputs(int card, int slot, uint32_t levels)
{
    std::lock_guard lock(state_->mutex);
    state_->module(card, slot).hold_inputs(levels);
}

void Simulator::hold_analog_inputs(int card, int slot, const std::array<uint16_t, 8> &codes)
{
    std::lock_guard lock(state_->mutex);
    state_->module(card, slot).hold_analog_inputs(codes);
}

// The handle stays in the map so that the library can still close it. Armed faults survive, and
// the restart and cleared reset let the card run at once when plugged in again.
void Simulator::unplug(int card)
{
    std::lock_guard lock(state_->mutex);
    Device &target = state_->device(card);
    target.present = false;
    target.open_handle = 0; // its handle stays dead, also after a new plug
    target.held_in_reset = false;
    target.firmware.restart();
}

void Simulator::plug(int card)
{
    std::lock_guard lock(state_->mutex);
    state_->device(card).present = true;
}

void Simulator::fail_next_transfer(int card, uint32_t system_code)
{
    std::lock_guard lock(state_->mutex);
    state_->device(card).fail_transfer = system_code;
}

void Simulator::fail_next_read(int card, uint32_t system_code)
{
    std::lock_guard lock(state_->mutex);
    state_->device(card).fail_read = system_code;
}

void Simulator::miscount_next_write(int card, uint32_t transferred)
{
    std::lock_guard lock(state_->mutex);
    state_->device(card).write_count = transferred;
}

void Simulator::fail_next_close(int card, uint32_t system_code)
{
    std::lock_guard lock(state_->mutex);
    state_->device(card).fail_close = system_code;
}

// The change happens in the firmware, so State::bulk treats the result as a real answer: one grown
// beyond the host's buffer ends in EOVERFLOW.
void Simulator::resize_next_answer(int card, int delta_bytes)
{
    std::lock_guard lock(state_->mutex);
    state_->device(card).firmware.resize_next_answer(delta_bytes);
}

void Simulator::corrupt_next_channel_index(int card, int channel)
{
    std::lock_guard lock(state_->mutex);
    state_->device(card).firmware.corrupt_next_channel_index(channel);
}

void Simulator::report_module_count(int card, uint8_t count)
{
    std::lock_guard lock(state_->mutex);
    state_->device(card).firmware.report_module_count(count);
}

// The pipe is not checked here, but a bulk read accepts only the answer and identification pipes.
void Simulator::queue_answer(int card, uint32_t pipe, std::vector<uint8_t> bytes)
{
    std::lock_guard lock(state_->mutex);
    state_->device(card).firmware.queue_answer(pipe, std::move(bytes));
}

} // namespace vx40::sim
