/*
 * Drives four analog outputs from sliders. Releasing a slider stores its position in output_word_,
 * and the module then receives all four words in one call, so output_word_ must hold a sensible
 * code for every output from the start. The code and value boxes are refreshed from it after a
 * successful write. Closing puts every output back to the rest code of the module type.
 */
#include "analog_output_dialog.h"

#include "analog_conversions.h"
#include "templates.h"
#include "vx40.h"
#include "vx40_support/conversions.h"

namespace vx40::config {

const std::array<AnalogOutputChannel, 4> kAnalogOutputChannels = {{
    {1124, 1125, 1126, 1128},
    {1127, 1129, 1130, 1131},
    {1132, 1133, 1134, 1135},
    {1137, 1138, 1139, 1140},
}};

namespace {

constexpr int kFullScale = 4095;

} // namespace

AnalogOutputDialog::AnalogOutputDialog(Environment &environment, QWidget *parent)
    : Dialog(dialog_template(kAnalogOutputTemplate), environment, parent)
{
    // n is captured by value, so each slider's handler keeps its own output index.
    for (std::size_t n = 0; n < 4; ++n)
        map_trackbar_release(kAnalogOutputChannels[n].slider, [this, n] { released(n); });
}

void AnalogOutputDialog::exchange(DataExchange &exchange)
{
    exchange.text(1013, module.ModelName);
    exchange.text(1020, module.Description);
    for (std::size_t n = 0; n < 4; ++n) {
        exchange.number(kAnalogOutputChannels[n].code_box, codes_shown_[n]);
        exchange.number(kAnalogOutputChannels[n].value_box, values_shown_[n]);
    }
}

void AnalogOutputDialog::on_init()
{
    Dialog::on_init();
    for (const AnalogOutputChannel &channel : kAnalogOutputChannels)
        set_range(channel.slider, 0, kFullScale);
    // Nothing is written at opening: the module keeps its outputs until the
    // first release, which sends the rest value for every untouched output.
    output_word_.fill(tool::output_rest_code(module.ModuleType));
    // After the fill all four words are equal, so the first one serves every slider.
    for (const AnalogOutputChannel &channel : kAnalogOutputChannels)
        set_position(channel.slider, output_word_[0]);
    // Only MR26 gets new captions and has its boxes filled here; for the other types this method
    // leaves the boxes alone until a write succeeds.
    if (module.ModuleType == VX40_TYPE_MR26) {
        for (const AnalogOutputChannel &channel : kAnalogOutputChannels)
            set_control_text(channel.unit_label, QStringLiteral("m A"));
        set_control_text(1151, QStringLiteral("Courant"));
        refresh_boxes();
    }
}

bool AnalogOutputDialog::write()
{
    const uint8_t card = module.CardNumber;
    const uint8_t slot = module.SlotNumber;
    switch (module.ModuleType) {
    case VX40_TYPE_MR24:
        return VX40_MR24_Sorties(card, slot, output_word_.data()) != 0;
    case VX40_TYPE_MR25:
        return VX40_MR25_Sorties(card, slot, output_word_.data()) != 0;
    case VX40_TYPE_MR26:
        return VX40_MR26_Sorties(card, slot, output_word_.data()) != 0;
    default:
        return false;
    }
}

// The new code is stored before the write and stays there if it fails, so the next release of any
// slider sends it again; meanwhile the boxes keep the values shown before.
void AnalogOutputDialog::released(std::size_t output)
{
    output_word_[output] = static_cast<uint16_t>(position(kAnalogOutputChannels[output].slider));
    if (write())
        refresh_boxes();
    else
        message_box("Problème d'écriture sur le module.");
}

void AnalogOutputDialog::refresh_boxes()
{
    for (std::size_t n = 0; n < 4; ++n) {
        codes_shown_[n] = output_word_[n];
        values_shown_[n] = analog_output_value(module.ModuleType, output_word_[n]);
    }
    update_data(false);
}

void AnalogOutputDialog::on_ok()
{
    // The sliders need no update here, since the window is closing.
    output_word_.fill(tool::output_rest_code(module.ModuleType));
    write(); // unreported
    Dialog::on_ok();
}

} // namespace vx40::config
