// The thread that drives one card: it scans the card's inputs each period,
// carries out the writes that clients ask for, and puts the outputs at
// rest. It is the only thread that talks to its card, except while the
// rack reopens all cards (the rack holds the library exclusively then).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

#include "card_image.h"
#include "log.h"
#include "request.h"

namespace vx40::gateway {

// The reads and writes of one card through the library, given the card's
// number in the library's table.
class CardIo {
public:
    virtual ~CardIo() = default;
    // Reads every input of the card into the image. False, with the reason,
    // when the library or the card refuses.
    virtual bool scan(uint8_t card, CardImage &image, std::string &problem) = 0;
    // Sends the slot's outputs as `image` holds them after the edit.
    virtual bool write(uint8_t card, int slot, const SlotEdit &edit, const CardImage &image,
                       std::string &problem) = 0;
};

// The library's own operations: frame mode for the digital inputs and the
// counters, the eight-channel reads for analog inputs, the module writes.
class LibraryCardIo final : public CardIo {
public:
    bool scan(uint8_t card, CardImage &image, std::string &problem) override;
    bool write(uint8_t card, int slot, const SlotEdit &edit, const CardImage &image,
               std::string &problem) override;
};

class CardWorker {
public:
    CardWorker(uint8_t unit, std::shared_mutex &library, CardIo &io,
               std::chrono::milliseconds scan_period, Log &log, std::function<void()> on_lost);
    ~CardWorker();
    CardWorker(const CardWorker &) = delete;
    CardWorker &operator=(const CardWorker &) = delete;

    // Gives the worker its card: library card number and modules. The worker
    // puts the outputs at rest, scans, and then answers. From the rack only.
    void revive(uint8_t library_card, const CardLayout &layout);
    // Waits until the latest revive has been carried out, or has failed.
    void wait_revived();
    // The card now has another library number (the rack reopened the cards).
    void renumber(uint8_t library_card);
    // The card is gone: its unit answers "not answering" until revived.
    void lose(const std::string &reason);
    // Puts the outputs at rest (the watchdog).
    void rest();

    uint8_t unit() const { return unit_; }
    bool lost() const;
    CardLayout layout() const;
    CardView view() const;
    // Blocks until the card took the write; false when it did not.
    bool write(const WriteBatch &batch);

private:
    struct PendingWrite {
        WriteBatch batch;
        bool done = false;
        bool taken = false;
    };

    void run();
    void publish(const CardImage &image, CardState state);
    // These run on the worker's thread, under the library's shared lock.
    enum class Outcome { Done, Refused, Failed };
    bool do_scan(std::string &problem);
    Outcome do_write(const WriteBatch &batch, std::string &problem);
    bool do_rest(std::string &problem);
    // With the mutex held; the caller then calls on_lost_ without it.
    void fail_locked(const std::string &problem);
    void fail_writes_locked();

    const uint8_t unit_;
    std::shared_mutex &library_;
    CardIo &io_;
    const std::chrono::milliseconds period_;
    Log &log_;
    const std::function<void()> on_lost_;

    std::atomic<uint8_t> library_card_{0};
    CardImage image_; // the worker thread's own copy

    mutable std::mutex mutex_; // guards what follows
    std::condition_variable wake_;
    std::condition_variable written_;
    bool stopping_ = false;
    bool ready_ = false;
    bool revive_pending_ = false;
    bool reviving_ = false; // from revive() until it is carried out or failed
    bool rest_pending_ = false;
    CardLayout pending_layout_;
    std::deque<PendingWrite *> writes_;
    std::shared_ptr<const CardImage> published_;
    CardState state_ = CardState::NotAnswering;

    std::thread thread_;
};

} // namespace vx40::gateway
