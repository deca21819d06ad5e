/*
 * Stores a curve in time buckets, so memory follows the number of buckets rather than of samples.
 * append() merges a sample into the newest bucket or opens another, then drops old ones; points()
 * flattens them for drawing. stepped() and point_at() work on such lists, which must be in time
 * order.
 */
#include "trace_buffer.h"

#include <algorithm>
#include <cmath>

namespace vx40::config {

TraceBuffer::TraceBuffer(double window_ms, int buckets)
    : window_ms_(window_ms), buckets_per_window_(std::max(buckets, 1))
{
}

void TraceBuffer::set_window(double window_ms) { window_ms_ = window_ms; }

void TraceBuffer::append(double time_ms, double value)
{
    if (!buckets_.empty() && time_ms < buckets_.back().last.time_ms)
        return;
    const TracePoint point{time_ms, value};
    const double width = window_ms_ / buckets_per_window_;
    // Buckets lie on fixed multiples of the width: a 10,000 ms window in 500 buckets gives 20 ms,
    // so 1,005 ms falls in bucket 50.
    const auto index = static_cast<long long>(std::floor(time_ms / width));
    if (buckets_.empty() || buckets_.back().index != index) {
        buckets_.push_back({index, point, point, point, point, 1});
    } else {
        Bucket &bucket = buckets_.back();
        if (value < bucket.low.value)
            bucket.low = point;
        if (value > bucket.high.value)
            bucket.high = point;
        bucket.last = point;
        ++bucket.samples;
    }
    drop_before(time_ms - window_ms_);
}

void TraceBuffer::drop_before(double time_ms)
{
    // Keeps the bucket that reaches the limit: with starts at 900, 980 and 1,020 and a limit of
    // 1,000, only 900 goes.
    while (buckets_.size() >= 2 && buckets_[1].first.time_ms <= time_ms)
        buckets_.pop_front();
}

std::vector<TracePoint> TraceBuffer::points() const
{
    std::vector<TracePoint> points;
    points.reserve(buckets_.size() * 2);
    for (const Bucket &bucket : buckets_) {
        if (bucket.samples == 1) {
            points.push_back(bucket.first);
            continue;
        }
        // One sample may fill several roles. For rising values 1, 2, 3, first equals low and high
        // equals last, so two points remain.
        TracePoint kept[] = {bucket.first, bucket.low, bucket.high, bucket.last};
        std::stable_sort(std::begin(kept), std::end(kept),
                         [](const TracePoint &a, const TracePoint &b) { return a.time_ms < b.time_ms; });
        TracePoint *end = std::unique(std::begin(kept), std::end(kept));
        points.insert(points.end(), std::begin(kept), end);
    }
    return points;
}

std::optional<TracePoint> TraceBuffer::latest() const
{
    if (buckets_.empty())
        return std::nullopt;
    return buckets_.back().last;
}

std::vector<TracePoint> stepped(const std::vector<TracePoint> &points)
{
    std::vector<TracePoint> steps;
    steps.reserve(points.size() * 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool changed = i > 0 && points[i].value != points[i - 1].value;
        if (changed)
            steps.push_back({points[i].time_ms, points[i - 1].value});
        // Values 0, 0, 0, 1 at 0, 10, 20, 30 give (0,0), (20,0), (30,0), (30,1): the middle of a
        // run is dropped and a corner added.
        const bool inside_run = i > 0 && !changed && i + 1 < points.size() && points[i + 1].value == points[i].value;
        if (!inside_run)
            steps.push_back(points[i]);
    }
    return steps;
}

std::optional<TracePoint> point_at(const std::vector<TracePoint> &points, double time_ms)
{
    // Finds the last point at or before the time: with points at 100 and 200, 150 gives the first
    // and 99 nothing.
    auto after = std::upper_bound(points.begin(), points.end(), time_ms,
                                  [](double time, const TracePoint &point) { return time < point.time_ms; });
    if (after == points.begin())
        return std::nullopt;
    return *std::prev(after);
}

} // namespace vx40::config
