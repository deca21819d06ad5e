// "Downloading..." (template 110): a progress bar that fills in 2.5 s; the
// window closes itself after 3 s.
#pragma once

#include "dialog.h"

namespace vx40::config {

inline constexpr int kProgressBar = 1117;
inline constexpr int kProgressTimer = 1;

class DownloadingDialog : public Dialog {
public:
    DownloadingDialog(Environment &environment, QWidget *parent);

    int position_counter() const { return counter_; }

protected:
    void on_init() override;
    void on_ok() override;

private:
    void tick();

    int counter_ = 0;
};

} // namespace vx40::config
