// The analog output test window "Modules de sorties analogiques" (template
// 108) for MR24, MR25 and MR26: one slider per output; releasing one writes
// all four outputs.
#pragma once

#include <array>
#include <cstdint>

#include "dialog.h"
#include "module_under_test.h"

namespace vx40::config {

struct AnalogOutputChannel {
    int slider, code_box, value_box, unit_label;
};
// Outputs 1..4 at 0..3.
extern const std::array<AnalogOutputChannel, 4> kAnalogOutputChannels;


class AnalogOutputDialog : public Dialog {
public:
    AnalogOutputDialog(Environment &environment, QWidget *parent);

    ModuleUnderTest module; // set by the opener before the run

    const std::array<uint16_t, 4> &output_word() const { return output_word_; }

protected:
    void on_init() override;
    void on_ok() override;
    void exchange(DataExchange &exchange) override;

private:
    void released(std::size_t output);
    bool write();
    void refresh_boxes();

    std::array<uint16_t, 4> output_word_{};
    std::array<uint32_t, 4> codes_shown_{};
    std::array<double, 4> values_shown_{};
};

} // namespace vx40::config
