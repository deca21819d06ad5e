// The digital module test window "Modules digitaux" (template 104) for the
// five families ML11..ML15: lamps for the inputs, polled every 10 ms, and
// output boxes that each write the module's whole output word.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dialog.h"
#include "module_under_test.h"

namespace vx40::config {

inline constexpr int kPollTimer = 1;
inline constexpr int kBeepButton = 1116;

// Controls of line 1..16 and of the ML14 output line T1..T8.
int output_box_id(int line);
int red_lamp_id(int line);
int green_lamp_id(int line);
int input_label_id(int line);
int ttl_box_id(int line);
int ttl_red_lamp_id(int line);
int ttl_green_lamp_id(int line);

class DigitalTestDialog : public Dialog {
public:
    DigitalTestDialog(Environment &environment, QWidget *parent);

    ModuleUnderTest module; // set by the opener before the run

    uint16_t output_word() const { return output_word_; }
    uint8_t ttl_output_byte() const { return ttl_output_byte_; }

protected:
    void on_init() override;
    void on_ok() override;
    void exchange(DataExchange &exchange) override;

private:
    bool has_inputs() const;
    void layout_for_module();
    void poll();
    void output_box(int line);
    void ttl_output_box(int line);
    void beep_button();
    void refresh_lamps();
    void refresh_ttl_lamps();
    void show_lamp(int red_id, int green_id, bool flag, bool output_style);

    std::array<bool, 17> line_state_{};      // lines 1..16
    std::array<bool, 9> ttl_output_state_{}; // lines T1..T8
    uint16_t output_word_ = 0;
    uint8_t ttl_output_byte_ = 0;
    uint16_t input_word_ = 0;
    uint8_t input_byte_ = 0;
    std::optional<uint16_t> previous_inputs_; // none until the first reading
    bool beep_enabled_ = false;
};

} // namespace vx40::config
