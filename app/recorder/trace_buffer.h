// The recent points of one trace, bounded by the time window whatever the
// read rate: the window is cut into a fixed number of buckets, and a bucket
// that receives several samples keeps only its first, lowest, highest and
// last one, which is all a chart of that width can show.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace vx40::config {

struct TracePoint {
    double time_ms; // milliseconds since the epoch
    double value;
    bool operator==(const TracePoint &) const = default;
};

class TraceBuffer {
public:
    static constexpr int kDefaultBuckets = 300; // each up to 4 points: enough for a chart's width

    explicit TraceBuffer(double window_ms = 10'000, int buckets = kDefaultBuckets);

    // A shorter window drops the older points at the next append; a longer
    // one keeps them and fills up as time goes on.
    void set_window(double window_ms);
    double window_ms() const { return window_ms_; }

    // Samples arrive in time order; one older than the newest is ignored.
    void append(double time_ms, double value);
    void clear() { buckets_.clear(); }

    bool empty() const { return buckets_.empty(); }
    std::size_t bucket_count() const { return buckets_.size(); }
    // The kept points in time order; one before the window's start stays,
    // so that a line enters the chart from its left edge.
    std::vector<TracePoint> points() const;
    std::optional<TracePoint> latest() const;

private:
    struct Bucket {
        long long index;
        TracePoint first, low, high, last;
        int samples;
    };
    void drop_before(double time_ms);

    double window_ms_;
    int buckets_per_window_;
    std::deque<Bucket> buckets_;
};

// The points of a trace that holds its value until the next sample (a
// digital line): each change becomes a vertical step. The points inside a
// run of equal values are left out; the run's first and last stay.
std::vector<TracePoint> stepped(const std::vector<TracePoint> &points);

// The last point at or before `time_ms`, as the cursor reads a trace.
std::optional<TracePoint> point_at(const std::vector<TracePoint> &points, double time_ms);

} // namespace vx40::config
