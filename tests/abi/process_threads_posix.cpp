/*
 * Counts the entries of /proc/self/task, where Linux keeps one directory per thread, the caller's
 * included.
 */
#include "process_threads.h"

#include <filesystem>
#include <iterator>
#include <thread>

namespace vx40::test {

std::size_t thread_count()
{
    std::thread([] {}).join();
    const std::filesystem::path tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(tasks),
                                                  std::filesystem::directory_iterator()));
}

} // namespace vx40::test
