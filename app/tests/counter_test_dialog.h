// The counter test window "Modules de comptage" (template 106): the
// controls of a counter module, without any call to the card.
#pragma once

#include <QString>

#include <cstdint>

#include "dialog.h"
#include "module_under_test.h"

namespace vx40::config {

inline constexpr int kCounterTimer = 1;
inline constexpr int kReadButton = 1148;
inline constexpr int kResetButton = 1146;
inline constexpr int kCountDirection = 1135;

class CounterTestDialog : public Dialog {
public:
    CounterTestDialog(Environment &environment, QWidget *parent);

    ModuleUnderTest module; // set by the opener before the run

    bool reading() const { return reading_; }
    uint32_t preload_value() const { return preload_value_; }

protected:
    void on_init() override;
    void on_ok() override;
    void exchange(DataExchange &exchange) override;

private:
    bool acts() const; // MQ31 and MQ32 only
    void toggle(bool &flag);
    void reset_counter();
    void read_button();

    bool block_counter_ = false;
    bool zero_on_external_ = false;
    bool irq_on_external_ = false;
    bool irq_on_index_ = false;
    bool irq_on_zero_crossing_ = false;
    int irq_count_external_ = 0;
    int irq_count_index_ = 0;
    int irq_count_zero_crossing_ = 0;
    uint32_t read_value_ = 0;
    uint32_t preload_value_ = 0;
    QString scan_time_;
    bool reading_ = false;
};

} // namespace vx40::config
