// The program of one simulated card's controller: it takes what the host
// writes on pipe 2 and queues the answers that the host reads on pipes 4 and 5.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "modules.h"
#include "rack.h"

namespace vx40::sim {

class Firmware {
public:
    explicit Firmware(const CardLayout &layout);

    // Bytes the host wrote on the command pipe.
    void receive(std::span<const uint8_t> bytes, double now);
    // The oldest answer waiting on a pipe.
    std::optional<std::vector<uint8_t>> take_answer(uint32_t pipe);
    // The controller came out of reset: the program starts afresh.
    void restart();

    Module *module(int slot) { return slots_.at(static_cast<std::size_t>(slot - 1)).get(); }

    // Faults on the answers the firmware produces.
    void resize_next_answer(int delta) { resize_next_ = delta; }
    void corrupt_next_channel_index(int channel) { corrupt_channel_ = channel; }
    void report_module_count(uint8_t count) { reported_count_ = count; }
    void queue_answer(uint32_t pipe, std::vector<uint8_t> bytes);

private:
    void identify();
    void immediate_record(uint8_t header, uint32_t data, double now);
    void analog_read(int slot, uint8_t header, double now);
    void analog_write(std::span<const uint8_t> command);
    void frame(std::span<const uint8_t> records, double now);
    void answer(uint32_t pipe, std::vector<uint8_t> bytes);

    std::array<std::unique_ptr<Module>, 8> slots_;
    std::map<uint32_t, std::deque<std::vector<uint8_t>>> answers_;
    std::map<uint32_t, std::deque<std::vector<uint8_t>>> scripted_;
    std::optional<int> resize_next_;
    int corrupt_channel_ = 0;
    std::optional<uint8_t> reported_count_;
};

} // namespace vx40::sim
