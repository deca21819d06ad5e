#include "trace_chart.h"

#include <QDateTime>
#include <QGraphicsLayout>
#include <QMouseEvent>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace vx40::config {

namespace {

// Digital lines: each one a band of this height, its 1 level 1 above its 0.
constexpr double kLineBand = 1.5;

// Eight colours apart, one per channel or line; the modules differ by the
// line's dashes.
const QColor kTraceColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                                QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                QColor(0xe3, 0x77, 0xc2), QColor(0x17, 0xbe, 0xcf)};
const Qt::PenStyle kModuleDashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};

QList<QPointF> chart_points(const std::vector<TracePoint> &points, double offset)
{
    QList<QPointF> shown;
    shown.reserve(static_cast<qsizetype>(points.size()));
    for (const TracePoint &point : points)
        shown.append(QPointF(point.time_ms, point.value + offset));
    return shown;
}

} // namespace

QString shown_trace_value(const TraceInfo &trace, double value)
{
    switch (trace.family) {
    case TraceFamily::Analog:
        return QString::number(value, 'f', 3) + QLatin1Char(' ') + trace.unit;
    case TraceFamily::Digital:
        return QString::number(value, 'f', 0);
    case TraceFamily::Counter:
        if (trace.unit.isEmpty())
            return QString::number(value, 'f', 0);
        return QString::number(value, 'f', 1) + QLatin1Char(' ') + trace.unit;
    }
    return {};
}

TraceChart::TraceChart(TraceFamily family, QWidget *parent) : QChartView(parent), family_(family)
{
    setRenderHint(QPainter::Antialiasing, false);
    setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
    viewport()->setMouseTracking(true);
    // The chart's background spans the whole view: filling the viewport
    // under it would paint every redrawn pixel twice.
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    // A plain background: the shadow would be blurred again at every redraw.
    chart()->setDropShadowEnabled(false);
    chart()->setBackgroundRoundness(0);
    // The theme's background is a gradient (of white to white in the light
    // theme), which is blended pixel by pixel, on worker threads, at every
    // redraw; one plain colour is filled as a block.
    if (const QGradient *gradient = chart()->backgroundBrush().gradient(); gradient && !gradient->stops().isEmpty())
        chart()->setBackgroundBrush(gradient->stops().constFirst().second);
    chart()->legend()->setAlignment(Qt::AlignRight);
}

void TraceChart::clear_traces()
{
    chart()->removeAllSeries();
    // A removed axis is handed back to its owner, this.
    for (QAbstractAxis *axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
    time_axis_ = nullptr;
    axis_end_ms_ = 0;
    traces_.clear();
    offsets_.clear();
    auto_ranged_.clear();
}

QValueAxis *TraceChart::value_axis(const QString &title, Qt::Alignment side)
{
    auto *axis = new QValueAxis(this);
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%g"));
    chart()->addAxis(axis, side);
    // One grid, the left axis's: a second one would cross it.
    axis->setGridLineVisible(side == Qt::AlignLeft);
    return axis;
}

bool TraceChart::show_traces(const Recording &recording)
{
    clear_traces();
    const auto &all = recording.traces();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].family == family_)
            traces_.push_back(i);
    if (traces_.empty())
        return false;

    std::size_t previous_module = all[traces_.front()].module;
    int module_number = 0, within_module = 0;
    for (std::size_t i : traces_) {
        if (all[i].module != previous_module) {
            previous_module = all[i].module;
            ++module_number;
            within_module = 0;
        }
        auto *series = new QLineSeries(chart());
        series->setName(all[i].name);
        QPen pen(kTraceColours[within_module++ % std::size(kTraceColours)]);
        pen.setWidth(1); // thin lines draw many times faster than wide ones
        pen.setCosmetic(true);
        pen.setStyle(kModuleDashes[module_number % std::size(kModuleDashes)]);
        series->setPen(pen);
        chart()->addSeries(series);
    }
    make_axes(recording);
    connect_legend();
    // Room for every legend entry and, for lines, every line's name.
    const int rows = static_cast<int>(traces_.size());
    const int row_height = fontMetrics().height() + 10;
    setMinimumHeight(std::max(220, 90 + rows * row_height));
    return true;
}

void TraceChart::make_axes(const Recording &recording)
{
    const auto &all = recording.traces();
    time_axis_ = new QDateTimeAxis(this);
    time_axis_->setFormat(QStringLiteral("HH:mm:ss"));
    time_axis_->setTickCount(6);
    chart()->addAxis(time_axis_, Qt::AlignBottom);
    const QList<QAbstractSeries *> series = chart()->series();

    switch (family_) {
    case TraceFamily::Analog: {
        // One axis per unit, spanning the ranges of its modules.
        std::vector<std::pair<QString, QValueAxis *>> axes;
        for (qsizetype s = 0; s < series.size(); ++s) {
            const TraceInfo &trace = all[traces_[static_cast<std::size_t>(s)]];
            auto found = std::find_if(axes.begin(), axes.end(), [&](const auto &a) { return a.first == trace.unit; });
            QValueAxis *axis = nullptr;
            if (found == axes.end()) {
                axis = value_axis(trace.unit, axes.empty() ? Qt::AlignLeft : Qt::AlignRight);
                axis->setRange(trace.low, trace.high);
                axes.emplace_back(trace.unit, axis);
            } else {
                axis = found->second;
                axis->setRange(std::min(axis->min(), trace.low), std::max(axis->max(), trace.high));
            }
            series[s]->attachAxis(time_axis_);
            series[s]->attachAxis(axis);
            offsets_.push_back(0);
        }
        break;
    }
    case TraceFamily::Digital: {
        // E1 of the first module on top, each line in its own band.
        auto *lines = new QCategoryAxis(this);
        lines->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        lines->setGridLineVisible(false);
        const auto count = static_cast<double>(series.size());
        lines->setStartValue(-0.25);
        for (qsizetype s = series.size() - 1; s >= 0; --s) {
            const double base = (count - 1 - static_cast<double>(s)) * kLineBand;
            lines->append(all[traces_[static_cast<std::size_t>(s)]].name, base + kLineBand - 0.25);
        }
        lines->setRange(-0.25, count * kLineBand - 0.25);
        chart()->addAxis(lines, Qt::AlignLeft);
        for (qsizetype s = 0; s < series.size(); ++s) {
            series[s]->attachAxis(time_axis_);
            series[s]->attachAxis(lines);
            offsets_.push_back((count - 1 - static_cast<double>(s)) * kLineBand);
        }
        break;
    }
    case TraceFamily::Counter: {
        QValueAxis *values = value_axis(QStringLiteral("valeur"), Qt::AlignLeft);
        QValueAxis *rates = nullptr;
        for (qsizetype s = 0; s < series.size(); ++s) {
            const bool rate = !all[traces_[static_cast<std::size_t>(s)]].unit.isEmpty();
            if (rate && rates == nullptr)
                rates = value_axis(QStringLiteral("débit (/s)"), Qt::AlignRight);
            series[s]->attachAxis(time_axis_);
            series[s]->attachAxis(rate ? rates : values);
            offsets_.push_back(0);
        }
        auto_ranged_ = {values};
        if (rates != nullptr)
            auto_ranged_.push_back(rates);
        break;
    }
    }
}

void TraceChart::connect_legend()
{
    for (QLegendMarker *marker : chart()->legend()->markers()) {
        connect(marker, &QLegendMarker::clicked, this, [marker] {
            QAbstractSeries *series = marker->series();
            series->setVisible(!series->isVisible());
            // The entry stays, greyed, so that it can bring the trace back.
            marker->setVisible(true);
            QColor label = marker->labelBrush().color();
            label.setAlphaF(series->isVisible() ? 1.0 : 0.4);
            marker->setLabelBrush(label);
        });
    }
}

void TraceChart::refresh(const Recording &recording, double now_ms, double window_ms)
{
    if (time_axis_ == nullptr)
        return;
    const QList<QAbstractSeries *> series = chart()->series();
    // Fitted axes: the range of the points shown on each.
    std::vector<std::pair<double, double>> spans(auto_ranged_.size(), {INFINITY, -INFINITY});
    for (qsizetype s = 0; s < series.size(); ++s) {
        const std::size_t trace = traces_[static_cast<std::size_t>(s)];
        std::vector<TracePoint> points = recording.buffer(trace).points();
        if (family_ == TraceFamily::Digital)
            points = stepped(points);
        if (family_ == TraceFamily::Counter) {
            auto &span = spans[recording.traces()[trace].unit.isEmpty() ? 0 : spans.size() - 1];
            for (const TracePoint &point : points) {
                span.first = std::min(span.first, point.value);
                span.second = std::max(span.second, point.value);
            }
        }
        // A series given its own points again would still be laid out and redrawn.
        auto *line = static_cast<QLineSeries *>(series[s]);
        QList<QPointF> shown = chart_points(points, offsets_[static_cast<std::size_t>(s)]);
        if (shown != line->points())
            line->replace(shown);
    }
    for (std::size_t a = 0; a < auto_ranged_.size(); ++a) {
        auto [low, high] = spans[a];
        if (!std::isfinite(low))
            low = 0, high = 1;
        const double margin = std::max((high - low) * 0.05, 1.0);
        auto_ranged_[a]->setRange(low - margin, high + margin);
        auto_ranged_[a]->applyNiceNumbers();
    }
    // The time axis moves on by a tenth of the window when the traces reach
    // its end: its labels stand still between, and a chart whose axes stay
    // put costs a fraction to redraw.
    // Its end falls on one of its ticks (a fifth of the window), so that
    // the labels read as round times.
    const double step = window_ms / 10, tick = window_ms / 5;
    if (now_ms > axis_end_ms_ || now_ms < axis_end_ms_ - window_ms || window_ms != axis_window_ms_) {
        axis_end_ms_ = std::ceil((now_ms + step) / tick) * tick;
        axis_window_ms_ = window_ms;
        time_axis_->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(axis_end_ms_ - window_ms)),
                             QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(axis_end_ms_)));
    }
}

double TraceChart::trace_value(std::size_t series, double chart_y) const { return chart_y - offsets_.at(series); }

QString TraceChart::reading_at(const Recording &recording, double time_ms) const
{
    // Whole milliseconds, cut as the CSV's time stamps are.
    QString text = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(time_ms)))
                       .toString(QStringLiteral("HH:mm:ss.zzz"));
    const QList<QAbstractSeries *> series = chart()->series();
    for (qsizetype s = 0; s < series.size(); ++s) {
        if (!series[s]->isVisible())
            continue;
        const std::size_t trace = traces_[static_cast<std::size_t>(s)];
        const auto point = point_at(recording.buffer(trace).points(), time_ms);
        if (!point)
            continue;
        const TraceInfo &info = recording.traces()[trace];
        text += QStringLiteral("   %1 = %2").arg(info.name, shown_trace_value(info, point->value));
    }
    return text;
}

void TraceChart::mouseMoveEvent(QMouseEvent *event)
{
    QChartView::mouseMoveEvent(event);
    if (time_axis_ == nullptr || !on_cursor)
        return;
    const QPointF at = chart()->mapToValue(chart()->mapFromScene(mapToScene(event->position().toPoint())));
    if (chart()->plotArea().contains(chart()->mapFromScene(mapToScene(event->position().toPoint()))))
        on_cursor(at.x());
}

} // namespace vx40::config
