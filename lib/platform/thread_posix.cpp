// Threads and timed waits on the C++ standard library. The platform has no
// thread suspension: a thread is ended by letting it leave its body, and
// joining it is what tells that it has ended.
#include "thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace vx40::platform {

struct Thread {
    std::thread thread;
};

namespace {
std::atomic<bool> refuse_start{false};
}

Thread *start_thread(ThreadBody body, void *argument)
{
    if (refuse_start.exchange(false))
        return nullptr;
    auto *started = new (std::nothrow) Thread;
    if (!started)
        return nullptr;
    try {
        started->thread = std::thread(body, argument);
    } catch (const std::system_error &) {
        delete started;
        return nullptr;
    }
    return started;
}

bool is_calling_thread(const Thread *thread)
{
    return thread->thread.get_id() == std::this_thread::get_id();
}

bool join_thread(Thread *thread)
{
    try {
        thread->thread.join();
    } catch (const std::system_error &) {
        return false;
    }
    delete thread;
    return true;
}

void release_thread(Thread *thread)
{
    if (thread->thread.joinable())
        thread->thread.detach();
    delete thread;
}

void refuse_next_thread_start() { refuse_start = true; }

struct WaitEvent::State {
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool set = false;
    int waiting = 0;
};

WaitEvent::WaitEvent() : state_(new State) {}
WaitEvent::~WaitEvent()
{
    if (!is_waited_on())
        delete state_;
}

void WaitEvent::set()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->set = true;
    }
    state_->changed.notify_all();
}

void WaitEvent::reset()
{
    std::lock_guard lock(state_->mutex);
    state_->set = false;
}

bool WaitEvent::wait_for(uint32_t milliseconds)
{
    std::unique_lock lock(state_->mutex);
    ++state_->waiting;
    // Spurious wake-ups do not shorten the wait.
    const bool set = state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                              [this] { return state_->set; });
    --state_->waiting;
    return set;
}

bool WaitEvent::is_waited_on() const
{
    std::lock_guard lock(state_->mutex);
    return state_->waiting > 0;
}

} // namespace vx40::platform
