// Threads and timed waits on Win32: CreateThread, an event for the waits,
// SuspendThread and CloseHandle for the end.
#include <atomic>
#include <new>
#include <utility>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "thread.h"
#include "thread_unload_win32.h"

namespace vx40::platform {

namespace {

enum ThreadState : LONG {
    kInBody,  // running the body
    kLeaving, // left the body and ends normally
    kClaimed, // to be ended by the unload
};

std::atomic<bool> unloading{false};
std::atomic<bool> refuse_start{false};

// A thread that left its body while the DLL goes away: it tells so and waits
// for the end, holding nothing.
[[noreturn]] void stop_for_unload(HANDLE stopped)
{
    SetEvent(stopped);
    for (;;)
        Sleep(INFINITE);
}

} // namespace

// Shared by the thread and its owner (the card's polling block); the last of
// the two to let go frees it.
struct Thread {
    ThreadBody body;
    void *argument;
    HANDLE handle = nullptr;  // the owner's
    HANDLE started = nullptr; // set when the thread begins, until start_thread returns
    HANDLE stopped = nullptr; // set by a thread that stops for the unload
    std::atomic<LONG> state{kInBody};
    std::atomic<int> holders{2};
};

namespace {

void free_thread(Thread *thread)
{
    if (thread->started)
        CloseHandle(thread->started);
    if (thread->stopped)
        CloseHandle(thread->stopped);
    delete thread;
}

void let_go(Thread *thread)
{
    if (--thread->holders == 0)
        free_thread(thread);
}

DWORD WINAPI run_thread(LPVOID parameter)
{
    auto *thread = static_cast<Thread *>(parameter);
    SetEvent(thread->started);
    const uint32_t code = thread->body(thread->argument);
    if (unloading)
        stop_for_unload(thread->stopped);
    LONG in_body = kInBody;
    if (!thread->state.compare_exchange_strong(in_body, kLeaving))
        stop_for_unload(thread->stopped); // claimed by the unload meanwhile
    let_go(thread);
    return code;
}

// Under the loader lock: a thread still in its body stops on leaving it and
// is terminated there; one already leaving is given a moment to pass out of
// the library's code (its end then waits for the loader lock, in Windows).
void end_for_unload(Thread *thread)
{
    constexpr DWORD kLeavingGraceMs = 1000;
    LONG in_body = kInBody;
    if (!thread->state.compare_exchange_strong(in_body, kClaimed)) {
        WaitForSingleObject(thread->handle, kLeavingGraceMs);
        CloseHandle(thread->handle);
        let_go(thread);
        return;
    }
    // Stopped, or gone with the whole process.
    const HANDLE ends[] = {thread->stopped, thread->handle};
    if (WaitForMultipleObjects(2, ends, FALSE, INFINITE) == WAIT_OBJECT_0) {
        TerminateThread(thread->handle, 0);
        WaitForSingleObject(thread->handle, INFINITE);
    }
    CloseHandle(thread->handle);
    free_thread(thread); // the thread never lets go
}

} // namespace

void begin_unload() { unloading = true; }

Thread *start_thread(ThreadBody body, void *argument)
{
    if (refuse_start.exchange(false))
        return nullptr;
    auto *thread = new (std::nothrow) Thread{body, argument};
    if (!thread)
        return nullptr;
    thread->started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread->stopped = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (thread->started && thread->stopped)
        thread->handle = CreateThread(nullptr, 0, run_thread, thread, 0, nullptr);
    if (!thread->handle) {
        free_thread(thread);
        return nullptr;
    }
    // A thread that Windows still prepares cannot be ended while the DLL
    // unloads (it waits for the loader lock, and would then run code of the
    // unloaded DLL), so it is let start before anything else happens.
    const HANDLE begun[] = {thread->started, thread->handle};
    WaitForMultipleObjects(2, begun, FALSE, INFINITE);
    CloseHandle(std::exchange(thread->started, nullptr));
    return thread;
}

bool is_calling_thread(const Thread *thread)
{
    return GetThreadId(thread->handle) == GetCurrentThreadId();
}

bool join_thread(Thread *thread)
{
    if (unloading) {
        end_for_unload(thread);
        return true;
    }
    if (WaitForSingleObject(thread->handle, INFINITE) != WAIT_OBJECT_0)
        return false;
    // The thread has ended: Windows refuses to suspend it ((DWORD)-1) or
    // reports that it ran unsuspended (0). A previous suspension means some
    // other code holds the thread.
    const DWORD previous_suspensions = SuspendThread(thread->handle);
    if (previous_suspensions != 0 && previous_suspensions != static_cast<DWORD>(-1))
        return false;
    CloseHandle(thread->handle);
    let_go(thread);
    return true;
}

void release_thread(Thread *thread)
{
    CloseHandle(thread->handle);
    let_go(thread);
}

void refuse_next_thread_start() { refuse_start = true; }

// A manual-reset event: set, it ends every wait until reset.
struct WaitEvent::State {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> waiting{0};
};

WaitEvent::WaitEvent() : state_(new State) {}
WaitEvent::~WaitEvent()
{
    // A thread that the process's end terminated in its wait counts as waiting.
    if (is_waited_on())
        return;
    if (state_->event)
        CloseHandle(state_->event);
    delete state_;
}

void WaitEvent::set() { SetEvent(state_->event); }
void WaitEvent::reset() { ResetEvent(state_->event); }

bool WaitEvent::wait_for(uint32_t milliseconds)
{
    ++state_->waiting;
    const DWORD result = WaitForSingleObject(state_->event, milliseconds);
    // Without an event the period still passes, so that a caller never spins.
    if (result == WAIT_FAILED)
        Sleep(milliseconds);
    --state_->waiting;
    return result == WAIT_OBJECT_0;
}

bool WaitEvent::is_waited_on() const { return state_->waiting > 0; }

} // namespace vx40::platform
