/*
 * Counts this process's threads by filtering a snapshot of the system's; 0 means that the snapshot
 * failed.
 */
#include "process_threads.h"

#include <thread>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <tlhelp32.h>

namespace vx40::test {

std::size_t thread_count()
{
    std::thread([] {}).join();
    // TH32CS_SNAPTHREAD covers every process whatever id is passed, hence the owner check below.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    const DWORD process = GetCurrentProcessId();
    std::size_t count = 0;
    THREADENTRY32 entry{};
    // Thread32First fails unless dwSize is set.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == process;
    CloseHandle(snapshot);
    return count;
}

} // namespace vx40::test
