/*
 * Runs the controls of a counter module purely on member state. Check boxes flip flags, and
 * exchange() ties those flags, the counts and the values to their controls. The reset and read
 * buttons change the members or the timer first and then refresh the window. Every action is gated
 * by acts(), so for other module types the members keep their initial values.
 */
#include "counter_test_dialog.h"

#include "templates.h"
#include "vx40.h"

namespace vx40::config {

namespace {

constexpr int kPeriodMs = 100;

} // namespace

CounterTestDialog::CounterTestDialog(Environment &environment, QWidget *parent)
    : Dialog(dialog_template(kCounterTestTemplate), environment, parent)
{
    // toggle() takes the flag by reference, so one handler serves all five boxes; each lambda
    // names the member that exchange() ties to the same control id.
    map_command(1139, [this] { toggle(block_counter_); });
    map_command(1140, [this] { toggle(zero_on_external_); });
    map_command(1129, [this] { toggle(irq_on_external_); });
    map_command(1130, [this] { toggle(irq_on_index_); });
    map_command(1131, [this] { toggle(irq_on_zero_crossing_); });
    map_command(kResetButton, [this] { reset_counter(); });
    map_command(kReadButton, [this] { read_button(); });
    map_command(1149, [] {});
    map_command(kCountDirection, [] {});
    map_timer([](int) {});
}

void CounterTestDialog::exchange(DataExchange &exchange)
{
    exchange.text(1013, module.ModelName);
    exchange.text(1020, module.Description);
    exchange.check(1139, block_counter_);
    exchange.check(1140, zero_on_external_);
    exchange.check(1129, irq_on_external_);
    exchange.check(1130, irq_on_index_);
    exchange.check(1131, irq_on_zero_crossing_);
    exchange.number(1132, irq_count_external_);
    exchange.number(1133, irq_count_index_);
    exchange.number(1134, irq_count_zero_crossing_);
    exchange.number(1142, read_value_);
    exchange.number(1147, preload_value_);
    exchange.text(1143, scan_time_);
}

bool CounterTestDialog::acts() const { return module.ModuleType == VX40_TYPE_MQ31 || module.ModuleType == VX40_TYPE_MQ32; }

void CounterTestDialog::on_init()
{
    // Cleared to match the timer, which does not run until the read button is clicked.
    reading_ = false;
    Dialog::on_init();
}

void CounterTestDialog::toggle(bool &flag)
{
    // The box toggles its own look; another type's flag stays clear, so
    // that the next refresh unticks the box again.
    if (acts())
        flag = !flag;
}

// Leaves reading_ and the timer alone, so a reset while reading does not stop it.
void CounterTestDialog::reset_counter()
{
    if (acts()) {
        set_control_text(kCountDirection, QStringLiteral("Compter / décompter"));
        block_counter_ = zero_on_external_ = false;
        irq_on_external_ = irq_on_index_ = irq_on_zero_crossing_ = false;
        irq_count_external_ = irq_count_index_ = irq_count_zero_crossing_ = 0;
        read_value_ = preload_value_ = 0;
        scan_time_.clear();
    }
    // Runs for every module type: where nothing was reset, it puts the unchanged members back into
    // the controls.
    update_data(false);
}

void CounterTestDialog::read_button()
{
    if (acts()) {
        // The flag flips first and the branches act on the new state: the first click makes it
        // true, starts the timer and captions the button with the stop action, the second undoes
        // both.
        reading_ = !reading_;
        if (reading_) {
            set_timer(kCounterTimer, kPeriodMs);
            update_data(false);
            set_control_text(kReadButton, QStringLiteral("Arrêter"));
        } else {
            set_control_text(kReadButton, QStringLiteral("Lire"));
            kill_timer(kCounterTimer);
        }
    }
    update_data(false);
}

void CounterTestDialog::on_ok()
{
    // Closing while reading is allowed, so the timer is stopped here whatever reading_ says.
    kill_timer(kCounterTimer);
    Dialog::on_ok();
}

} // namespace vx40::config
