/*
 * Runs a progress bar from a window timer and closes the dialog through its own OK command once
 * the count is complete.
 */
#include "downloading_dialog.h"

#include "templates.h"

namespace vx40::config {

namespace {

constexpr int kRangeEnd = 2500;
constexpr int kStep = 100;
constexpr int kEndCount = 3000; // reached right after the 30th tick
constexpr int kPeriodMs = 100;

} // namespace

DownloadingDialog::DownloadingDialog(Environment &environment, QWidget *parent)
    : Dialog(dialog_template(kDownloadingTemplate), environment, parent)
{
    map_timer([this](int id) {
        if (id == kProgressTimer)
            tick();
    });
}

void DownloadingDialog::on_init()
{
    Dialog::on_init();
    set_range(kProgressBar, 0, kRangeEnd);
    counter_ = 0;
    set_timer(kProgressTimer, kPeriodMs);
}

void DownloadingDialog::tick()
{
    // The position is shown before the count advances: tick 1 shows 0, tick 26 shows 2500, and
    // ticks 27 to 30 stay at the full end.
    set_position(kProgressBar, counter_);
    counter_ += kStep;
    if (counter_ >= kEndCount)
        send_command(IDOK);
}

void DownloadingDialog::on_ok()
{
    // Stopped before the base class ends the dialog, so that no further tick sends IDOK again.
    kill_timer(kProgressTimer);
    Dialog::on_ok();
}

} // namespace vx40::config
