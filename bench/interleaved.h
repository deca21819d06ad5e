// Two pieces of work timed in alternating blocks, so that a slow spell of a
// shared machine falls on both alike; the figure is the median of the
// ratios of neighbouring blocks, which one disturbed block cannot move.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace vx40::bench {

struct Comparison {
    double first_ns = 0;  // median time of one call of the first work
    double second_ns = 0; // of the second
    double median_ratio = 0; // first / second
};

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Work> double block_ns(Work &work, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        work();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}

// `blocks` pairs of blocks of `calls` calls each; the order within a pair
// alternates so that neither work always runs first.
template <typename First, typename Second>
Comparison compare_interleaved(First first, Second second, int blocks, int calls)
{
    block_ns(first, calls); // warm-up
    block_ns(second, calls);
    std::vector<double> firsts, seconds, ratios;
    for (int block = 0; block < blocks; ++block) {
        double a = 0, b = 0;
        if (block % 2 == 0) {
            a = block_ns(first, calls);
            b = block_ns(second, calls);
        } else {
            b = block_ns(second, calls);
            a = block_ns(first, calls);
        }
        firsts.push_back(a);
        seconds.push_back(b);
        ratios.push_back(a / b);
    }
    return {median(firsts), median(seconds), median(ratios)};
}

} // namespace vx40::bench
