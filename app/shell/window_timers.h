// Window timers: numbered per window, restarted by starting the same number
// again, ending with their window. A tick is handled only after the previous
// one returned, so ticks never pile up.
#pragma once

namespace vx40::config {

class Dialog;

class WindowTimers {
public:
    virtual ~WindowTimers() = default;
    virtual void start(Dialog &window, int id, int period_ms) = 0;
    virtual void stop(Dialog &window, int id) = 0;
    // The window goes away: its timers with it.
    virtual void forget(Dialog &window) = 0;
};

// Timers of the Qt event loop, each a child of its window.
class QtWindowTimers final : public WindowTimers {
public:
    void start(Dialog &window, int id, int period_ms) override;
    void stop(Dialog &window, int id) override;
    void forget(Dialog &) override {}
};

} // namespace vx40::config
