/*
 * Runs one thread per card that takes turns at reviving, writing, resting and scanning. Other
 * threads only set flags or queue writes under mutex_ and wake it; run() picks the next step and
 * carries it out with mutex_ released and the library lock shared. Steps work on image_, which
 * belongs to the worker thread, and successful ones publish an immutable copy for view(). A failed
 * step marks the card as not answering, releases queued writers and calls on_lost_; the card then
 * stays idle until revive() hands it a layout.
 */
#include "card_worker.h"

#include "analog_values.h"
#include "failures.h"
#include "frame_scan.h"
#include "modbus_map.h"
#include "vx40_support/conversions.h"
#include "vx40_support/text.h"

namespace vx40::gateway {

namespace {

tool::SlotModule slot_module(uint8_t card, int slot, const SlotLayout &layout)
{
    tool::SlotModule module;
    module.card = card;
    // Slot indices count from 0 here, while the library numbers slots from 1.
    module.slot = static_cast<uint8_t>(slot + 1);
    module.module_type = layout.module_type;
    module.channel_code = layout.channel_code;
    module.range_code = layout.range_code;
    module.reported = true;
    return module;
}

// Whether the slot's module has every output the edit names.
bool fits(const SlotEdit &edit, const SlotLayout &slot)
{
    const tool::ModuleAbilities &a = slot.abilities;
    return (edit.line_mask & ~line_mask(a.output_lines)) == 0 &&
           (edit.code_mask == 0 || a.outputs != nullptr) && (!edit.preset || a.counter);
}

} // namespace

bool LibraryCardIo::scan(uint8_t card, CardImage &image, std::string &problem)
{
    // On a false result the image may already hold part of the new scan; the worker does not
    // publish it then.
    if (!scan_frame(card, image, problem))
        return false;
    try {
        for (int s = 0; s < kSlots; ++s) {
            const SlotLayout &slot = image.layout.slots[s];
            if (slot.abilities.inputs)
                image.analog_inputs[s] = tool::read_module(slot_module(card, s, slot)).codes;
        }
    } catch (const tool::RefusedError &error) {
        problem = error.what();
        return false;
    }
    return true;
}

bool LibraryCardIo::write(uint8_t card, int slot, const SlotEdit &edit, const CardImage &image,
                          std::string &problem)
{
    const tool::SlotModule module = slot_module(card, slot, image.layout.slots[slot]);
    try {
        // The whole output word is sent, not just the edited lines, so the image must already
        // contain the edit.
        if (edit.line_mask)
            tool::write_digital(module, image.output_words[slot]);
        if (edit.code_mask)
            tool::write_analog(module, image.analog_outputs[slot]);
        if (edit.preset)
            tool::write_counter_preset(module, edit.preset_value);
    } catch (const tool::RefusedError &error) {
        problem = error.what();
        return false;
    }
    return true;
}

CardWorker::CardWorker(uint8_t unit, std::shared_mutex &library, CardIo &io,
                       std::chrono::milliseconds scan_period, Log &log,
                       std::function<void()> on_lost)
    : unit_(unit), library_(library), io_(io), period_(scan_period), log_(log),
      on_lost_(std::move(on_lost))
{
    // Started in the body, once all members that run() uses are initialised.
    thread_ = std::thread([this] { run(); });
}

CardWorker::~CardWorker()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // A step already on the card is finished first; run() then releases blocked writers before the
    // join returns.
    wake_.notify_all();
    thread_.join();
}

void CardWorker::revive(uint8_t library_card, const CardLayout &layout)
{
    library_card_ = library_card;
    {
        const std::lock_guard lock(mutex_);
        revive_pending_ = true;
        reviving_ = true;
        pending_layout_ = layout;
    }
    wake_.notify_all();
}

void CardWorker::wait_revived()
{
    std::unique_lock lock(mutex_);
    written_.wait(lock, [&] { return !reviving_ || stopping_; });
}

void CardWorker::renumber(uint8_t library_card) { library_card_ = library_card; }

void CardWorker::lose(const std::string &reason)
{
    const std::lock_guard lock(mutex_);
    // Only a card that was ready or about to be revived is logged as lost, so a repeated call adds
    // no line. on_lost_ is not called here, unlike for a failure the worker finds itself.
    if (ready_ || revive_pending_)
        fail_locked(reason);
    revive_pending_ = false;
    reviving_ = false;
    written_.notify_all();
}

void CardWorker::rest()
{
    {
        const std::lock_guard lock(mutex_);
        rest_pending_ = true;
    }
    wake_.notify_all();
}

bool CardWorker::lost() const
{
    const std::lock_guard lock(mutex_);
    return !ready_ && !revive_pending_;
}

CardLayout CardWorker::layout() const
{
    const std::lock_guard lock(mutex_);
    // published_ outlives a loss, so a lost card still reports the layout it last ran with.
    return published_ ? published_->layout : pending_layout_;
}

CardView CardWorker::view() const
{
    const std::lock_guard lock(mutex_);
    if (state_ != CardState::Ready)
        return {state_, nullptr};
    // The reader shares ownership of the snapshot; a later publish swaps the pointer and leaves
    // this image unchanged.
    return {state_, published_};
}

bool CardWorker::write(const WriteBatch &batch)
{
    // The queue holds a pointer to this stack object, so the function must not return before taken
    // is set.
    PendingWrite pending{batch};
    std::unique_lock lock(mutex_);
    if (!ready_ || stopping_)
        return false;
    writes_.push_back(&pending);
    wake_.notify_all();
    written_.wait(lock, [&] { return pending.taken; });
    return pending.done;
}

void CardWorker::publish(const CardImage &image, CardState state)
{
    published_ = std::make_shared<const CardImage>(image);
    state_ = state;
}

void CardWorker::fail_locked(const std::string &problem)
{
    ready_ = false;
    state_ = CardState::NotAnswering;
    log_.line(tool::printf_string("card %u lost: %s", unsigned{unit_}, problem.c_str()));
    fail_writes_locked();
}

void CardWorker::fail_writes_locked()
{
    // done stays false, so each blocked write() returns false.
    for (PendingWrite *pending : writes_)
        pending->taken = true;
    writes_.clear();
    written_.notify_all();
}

bool CardWorker::do_scan(std::string &problem)
{
    return io_.scan(library_card_, image_, problem);
}

CardWorker::Outcome CardWorker::do_write(const WriteBatch &batch, std::string &problem)
{
    // All slots are checked before the first is sent, so a refused batch changes nothing on the
    // card.
    for (int s = 0; s < kSlots; ++s)
        if (!batch[s].empty() && !fits(batch[s], image_.layout.slots[s]))
            return Outcome::Refused; // the modules changed since the request was read
    for (int s = 0; s < kSlots; ++s) {
        if (batch[s].empty())
            continue;
        CardImage next = image_;
        apply_edit(next, s, batch[s]);
        if (!io_.write(library_card_, s, batch[s], next, problem))
            return Outcome::Failed;
        // Kept only after the card took the slot. If a later slot fails, the earlier ones stay
        // written, on the card and in image_.
        image_ = next;
    }
    return Outcome::Done;
}

bool CardWorker::do_rest(std::string &problem)
{
    for (int s = 0; s < kSlots; ++s) {
        const SlotLayout &slot = image_.layout.slots[s];
        SlotEdit edit;
        // line_bits stays 0, so each output line is switched off.
        edit.line_mask = line_mask(slot.abilities.output_lines);
        if (slot.abilities.outputs) {
            // Selects all analog outputs, one bit per channel.
            edit.code_mask = (1u << kAnalogOutputs) - 1;
            edit.codes.fill(tool::output_rest_code(slot.module_type));
        }
        if (edit.empty())
            continue;
        CardImage next = image_;
        apply_edit(next, s, edit);
        if (!io_.write(library_card_, s, edit, next, problem))
            return false;
        image_ = next;
    }
    return true;
}

void CardWorker::run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    auto next_scan = Clock::now();
    // Runs one step on the card under the library's shared lock, with the
    // worker's mutex released; true when it worked.
    auto on_card = [&](auto &&step) {
        // Releasing mutex_ keeps view() and revive() from waiting for card traffic, and lets a
        // thread that holds the library exclusively call them without deadlock. State guarded by
        // mutex_ may have changed once it is locked again.
        lock.unlock();
        bool worked;
        {
            const std::shared_lock library(library_);
            worked = step();
        }
        lock.lock();
        return worked;
    };
    auto failed = [&](const std::string &problem) {
        fail_locked(problem);
        // mutex_ is not recursive, so a callback that asked this worker for its state would
        // deadlock if it were still held.
        lock.unlock();
        on_lost_();
        lock.lock();
    };
    while (!stopping_) {
        std::string problem;
        if (revive_pending_) {
            revive_pending_ = false;
            // Reviving puts the outputs at rest anyway, so an earlier request for rest is covered.
            rest_pending_ = false;
            // Copied because another revive() may replace pending_layout_ while the mutex is
            // released.
            const CardLayout layout = pending_layout_;
            const bool worked = on_card([&] {
                // Starts from a blank image, so no values of the former modules survive; resting
                // comes before the scan and before any client write is accepted.
                image_ = CardImage{};
                image_.layout = layout;
                return do_rest(problem) && do_scan(problem);
            });
            if (revive_pending_)
                continue; // revived again meanwhile
            if (worked) {
                ready_ = true;
                publish(image_, CardState::Ready);
            } else {
                failed(problem);
            }
            reviving_ = false;
            written_.notify_all();
            next_scan = Clock::now() + period_;
            continue;
        }
        if (!ready_) {
            fail_writes_locked();
            // Needs no predicate: the loop checks all flags again after any wake-up, spurious ones
            // included.
            wake_.wait(lock);
            continue;
        }
        if (!writes_.empty()) {
            PendingWrite *pending = writes_.front();
            // Removed from the queue before the mutex is released, so that lose() cannot release
            // the writer while its batch is still being read.
            writes_.pop_front();
            Outcome outcome = Outcome::Failed;
            on_card([&] {
                outcome = do_write(pending->batch, problem);
                return outcome == Outcome::Done;
            });
            // The writer's object may vanish as soon as the mutex is released, so pending is not
            // touched after this block.
            pending->taken = true;
            pending->done = outcome == Outcome::Done;
            if (outcome == Outcome::Done)
                publish(image_, CardState::Ready);
            written_.notify_all();
            if (outcome == Outcome::Failed)
                failed(problem);
            continue;
        }
        if (rest_pending_) {
            rest_pending_ = false;
            if (on_card([&] { return do_rest(problem); }))
                publish(image_, CardState::Ready);
            else
                failed(problem);
            continue;
        }
        const auto now = Clock::now();
        if (now >= next_scan) {
            if (on_card([&] { return do_scan(problem); }))
                publish(image_, CardState::Ready);
            else
                failed(problem);
            // Keeps to the fixed grid unless a whole period was missed. With a 10 ms period and a
            // scan due at 100, running at 101 gives 110, but running at 135 gives 145 rather than
            // a burst of late scans.
            next_scan += period_;
            if (next_scan < now)
                next_scan = now + period_;
            continue;
        }
        wake_.wait_until(lock, next_scan);
    }
    // Threads in wait_revived() or write() would otherwise block on a worker that has ended; the
    // call below wakes both kinds.
    reviving_ = false;
    fail_writes_locked();
}

} // namespace vx40::gateway
