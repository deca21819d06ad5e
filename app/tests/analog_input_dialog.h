// The analog input test window "Modules d'entrées analogiques" (template
// 105) for MR21, MR22, MR23 and MR27: eight channels as bars, codes and
// values, read every 100 ms.
#pragma once

#include <array>
#include <cstdint>

#include "dialog.h"
#include "module_under_test.h"

namespace vx40::config {

inline constexpr int kReadTimer = 1;

struct AnalogInputChannel {
    int bar, code_box, value_box, unit_label;
};
// Channels 1..8 at 0..7.
extern const std::array<AnalogInputChannel, 8> kAnalogInputChannels;

class AnalogInputDialog : public Dialog {
public:
    AnalogInputDialog(Environment &environment, QWidget *parent);

    ModuleUnderTest module; // set by the opener before the run

protected:
    void on_init() override;
    void on_ok() override;
    void exchange(DataExchange &exchange) override;

private:
    void tick();
    bool read();

    std::array<uint16_t, 8> reading_{};
    std::array<uint32_t, 8> codes_shown_{};
    std::array<double, 8> values_shown_{};
};

} // namespace vx40::config
