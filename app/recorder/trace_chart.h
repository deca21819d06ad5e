// The chart of one family of traces: analog channels on an axis per unit,
// digital lines stacked as steps, counters with their value on the left
// axis and their rate on the right. Time runs along the bottom. A click on
// a legend entry hides or shows its trace; the cursor reads every trace.
#pragma once

#include <QtCharts/QChartView>

#include <functional>
#include <vector>

#include "recording.h"

class QLineSeries;
class QValueAxis;
class QDateTimeAxis;

namespace vx40::config {

class TraceChart final : public QChartView {
public:
    TraceChart(TraceFamily family, QWidget *parent);

    // The traces of `recording` of this family; false when it has none.
    bool show_traces(const Recording &recording);
    // Redraws the traces; the time axis shows the window up to `now_ms`
    // and a little beyond.
    void refresh(const Recording &recording, double now_ms, double window_ms);

    // Each series' trace in the recording, in the order of chart()->series().
    const std::vector<std::size_t> &trace_indexes() const { return traces_; }
    // The series' value of a point as the trace has it (undoing the stacking of lines).
    double trace_value(std::size_t series, double chart_y) const;
    // "12:00:03.250  A E1 = 1.234 V  A E2 = ..." for the visible traces at that time.
    QString reading_at(const Recording &recording, double time_ms) const;

    std::function<void(double time_ms)> on_cursor;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void clear_traces();
    void make_axes(const Recording &recording);
    void connect_legend();
    QValueAxis *value_axis(const QString &title, Qt::Alignment side);

    TraceFamily family_;
    QDateTimeAxis *time_axis_ = nullptr;
    std::vector<std::size_t> traces_;
    std::vector<double> offsets_; // stacking of digital lines
    std::vector<QValueAxis *> auto_ranged_; // counters: fitted to their points
    double axis_end_ms_ = 0;
    double axis_window_ms_ = 0;
};

// A trace's value as the cursor shows it: "1.234 V", "1", "1520", "10.0 /s".
QString shown_trace_value(const TraceInfo &trace, double value);

} // namespace vx40::config
