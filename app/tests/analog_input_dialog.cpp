/*
 * Shows eight analog channels live. Opening prepares the bars and labels and starts a repeating
 * timer; each tick reads all channels in one call, converts the codes and refreshes the controls.
 * The module's type code picks both the read call and the scale, so module must be filled before
 * the window runs. A failed read closes the window through the same path as the OK button.
 */
#include "analog_input_dialog.h"

#include "analog_conversions.h"
#include "templates.h"
#include "vx40.h"

namespace vx40::config {

const std::array<AnalogInputChannel, 8> kAnalogInputChannels = {{
    {1117, 1118, 1119, 1123},
    {1129, 1130, 1131, 1134},
    {1135, 1136, 1137, 1140},
    {1141, 1142, 1143, 1146},
    {1147, 1148, 1149, 1152},
    {1153, 1154, 1155, 1158},
    {1159, 1160, 1161, 1164},
    {1165, 1166, 1167, 1170},
}};

namespace {

constexpr int kPeriodMs = 100;
// Highest 12-bit code, 2^12 - 1, and so the right end of every bar.
constexpr int kFullScale = 4095;

} // namespace

AnalogInputDialog::AnalogInputDialog(Environment &environment, QWidget *parent)
    : Dialog(dialog_template(kAnalogInputTemplate), environment, parent)
{
    map_timer([this](int id) {
        if (id == kReadTimer)
            tick();
    });
}

void AnalogInputDialog::exchange(DataExchange &exchange)
{
    exchange.text(1013, module.ModelName);
    exchange.text(1020, module.Description);
    for (std::size_t n = 0; n < 8; ++n) {
        exchange.number(kAnalogInputChannels[n].code_box, codes_shown_[n]);
        exchange.number(kAnalogInputChannels[n].value_box, values_shown_[n]);
    }
}

void AnalogInputDialog::on_init()
{
    Dialog::on_init();
    reading_.fill(0);
    for (const AnalogInputChannel &channel : kAnalogInputChannels)
        set_range(channel.bar, 0, kFullScale);
    // Only MR23 replaces the template's unit and group captions; the other types keep them.
    if (module.ModuleType == VX40_TYPE_MR23) {
        for (const AnalogInputChannel &channel : kAnalogInputChannels)
            set_control_text(channel.unit_label, QStringLiteral("m A"));
        set_control_text(1157, QStringLiteral("Courant"));
        set_control_text(1169, QStringLiteral("Courant"));
    }
    // The first reading comes with the first tick.
    set_timer(kReadTimer, kPeriodMs);
}

// One call fills all eight elements of reading_; the library's zero result becomes false.
bool AnalogInputDialog::read()
{
    const uint8_t card = module.CardNumber;
    const uint8_t slot = module.SlotNumber;
    switch (module.ModuleType) {
    case VX40_TYPE_MR21:
        return VX40_MR21_Entrees(card, slot, reading_.data()) != 0;
    case VX40_TYPE_MR22:
        return VX40_MR22_Entrees(card, slot, reading_.data()) != 0;
    case VX40_TYPE_MR23:
        return VX40_MR23_Entrees(card, slot, reading_.data()) != 0;
    case VX40_TYPE_MR27:
        return VX40_MR27_Entrees(card, slot, reading_.data()) != 0;
    default:
        return false; // no read operation for that type: a failed read
    }
}

void AnalogInputDialog::tick()
{
    if (!read()) {
        // Stopped first, so that the failure is reported once.
        kill_timer(kReadTimer);
        message_box("Erreur de lecture des entrées.");
        on_ok();
        return;
    }
    // The bars are set directly, while codes and values go into members that exchange() hands to
    // the boxes in the single update_data call after the loop.
    for (std::size_t n = 0; n < 8; ++n) {
        codes_shown_[n] = reading_[n];
        set_position(kAnalogInputChannels[n].bar, reading_[n]);
        values_shown_[n] = analog_input_value(module.ModuleType, reading_[n]);
    }
    update_data(false);
}

void AnalogInputDialog::on_ok()
{
    // Also reached after a failed read, when the timer is already stopped.
    kill_timer(kReadTimer);
    Dialog::on_ok();
}

} // namespace vx40::config
