// The window "Enregistreur": live charts of the chosen slots of a card and
// their recording to a CSV file. It is not modal: it reads on the program's
// one thread, on its own timer, beside the other windows, and keeps trying
// once a second while the card does not answer.
#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

#include "platform_services.h"
#include "recording.h"
#include "vx40.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace vx40::config {

class TraceChart;

inline constexpr int kDefaultReadPeriodMs = 100;
inline constexpr int kRetryPeriodMs = 1000;
inline constexpr int kViewRefreshMs = 200;

class RecorderWindow final : public QWidget {
public:
    // `card` is the card chosen at first, among 1..card_count.
    RecorderWindow(PlatformServices &services, uint8_t card_count, uint8_t card, bool simulated,
                   QWidget *parent = nullptr);
    ~RecorderWindow() override;

    // Null until a slot is chosen.
    const Recording *recording() const { return recording_.get(); }
    // The chart of a family (hidden when it has no trace).
    TraceChart *chart(TraceFamily family) const;

    // One reading now, and the charts redrawn, for a caller that drives the
    // window itself (a test, a screenshot) instead of its timers.
    void read_once() { tick(); }
    void redraw_now();

    // The clock of the readings (tests set their own).
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void choose_card();
    bool identify();
    void fill_slot_list();
    void restart_recording();
    void tick();
    void refresh_view();
    void start_csv();
    void stop_csv();
    void show_state();
    void set_controls_for_recording();
    double window_ms() const;

    PlatformServices &services_;
    uint8_t card_count_;
    uint8_t card_;
    bool identified_ = false;
    ModuleInfo info_{};

    QComboBox *card_choice_ = nullptr;
    QListWidget *slot_list_ = nullptr;
    QSpinBox *read_period_ = nullptr;
    QComboBox *time_window_ = nullptr;
    QPushButton *pause_ = nullptr;
    QPushButton *record_ = nullptr;
    QPushButton *stop_ = nullptr;
    QLabel *state_ = nullptr;
    QLabel *cursor_ = nullptr;
    TraceChart *analog_ = nullptr;
    TraceChart *digital_ = nullptr;
    TraceChart *counter_ = nullptr;
    QTimer read_timer_;
    QTimer view_timer_;

    std::unique_ptr<Recording> recording_;
    Recording::Outcome last_outcome_ = Recording::Outcome::Read;
    bool view_stale_ = false;
    bool file_failed_ = false;
    QString failed_path_;
};

} // namespace vx40::config
