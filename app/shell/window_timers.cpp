/*
 * Keeps each window timer as a QTimer child of its window, found again by an object name built
 * from its number, so no separate table is needed and Qt deletes the timers with the window.
 */
#include "window_timers.h"

#include <QTimer>

#include "dialog.h"

namespace vx40::config {

namespace {

QString timer_name(int id) { return QStringLiteral("window_timer_%1").arg(id); }

QTimer *find_timer(Dialog &window, int id)
{
    return window.findChild<QTimer *>(timer_name(id), Qt::FindDirectChildrenOnly);
}

} // namespace

void QtWindowTimers::start(Dialog &window, int id, int period_ms)
{
    QTimer *timer = find_timer(window, id);
    if (timer == nullptr) {
        timer = new QTimer(&window);
        timer->setObjectName(timer_name(id));
        timer->setTimerType(Qt::PreciseTimer);
        // Connected only on creation, so restarting a number never delivers its tick twice.
        QObject::connect(timer, &QTimer::timeout, &window, [&window, id] { window.send_timer(id); });
    }
    timer->start(period_ms);
}

void QtWindowTimers::stop(Dialog &window, int id)
{
    if (QTimer *timer = find_timer(window, id))
        timer->stop();
}

} // namespace vx40::config
