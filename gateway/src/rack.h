// The cards the gateway serves: units 1..4 as the library numbered the
// cards at start, one worker thread each, and a supervisor that reopens the
// cards when one is lost and runs the watchdog.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "card_worker.h"
#include "log.h"
#include "request.h"

namespace vx40::gateway {

struct RackSettings {
    std::chrono::milliseconds scan_period{20};
    std::chrono::milliseconds watchdog{0}; // 0: off
    std::chrono::milliseconds reopen_interval{500};
};

// Which unit each card found by a new probing belongs to: `found` holds the
// layouts of the cards in the library's new order, `known` the units' last
// layouts and `alive` which units were answering. Entry u of the result is
// the new library card number of unit u + 1, 0 for none. Cards keep their
// probe order, so the cards found are the units in order with the missing
// ones left out: all units when all are found, the answering ones when as
// many are found, otherwise the units whose layout matches, in order.
std::vector<uint8_t> match_units(const std::vector<CardLayout> &found,
                                 const std::vector<CardLayout> &known,
                                 const std::vector<bool> &alive);

class Rack final : public Units {
public:
    Rack(const RackSettings &settings, Log &log);
    // Stops the threads and closes the cards.
    ~Rack() override;
    Rack(const Rack &) = delete;
    Rack &operator=(const Rack &) = delete;

    // Opens and identifies the cards and starts their workers. False, with
    // the reason, when no card could be opened.
    bool start(std::string &problem);
    std::size_t unit_count() const { return workers_.size(); }

    CardView view(uint8_t unit) const override;
    bool write(uint8_t unit, const WriteBatch &batch) override;

private:
    void supervise();
    void reopen();
    void watchdog_check(std::chrono::steady_clock::time_point now);
    void card_lost();

    const RackSettings settings_;
    Log &log_;
    LibraryCardIo io_;
    // Shared by each worker for its card's operations; held exclusively
    // while the cards are reopened, which renumbers them all.
    std::shared_mutex library_;
    std::vector<std::unique_ptr<CardWorker>> workers_;

    std::mutex mutex_; // guards what follows
    std::condition_variable wake_;
    bool stopping_ = false;
    bool lost_reported_ = false;

    std::atomic<std::chrono::steady_clock::rep> last_write_{0};
    std::atomic<bool> watchdog_armed_{false};
    std::thread supervisor_;
};

} // namespace vx40::gateway
