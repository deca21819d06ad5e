/*
 * Tests digital modules through one window whose layout is cut down to the lines the module type
 * has. For types with inputs a timer polls the card, turns the bits into line_state_ and redraws
 * the lamps. Output boxes flip a line's state, update a shadow of the output word and write that
 * shadow to the module, because a single line cannot be written alone. Inputs and outputs share
 * line_state_, so poll() must touch only the input lines. Closing stops the polling and writes
 * zero to the outputs.
 */
#include "digital_test_dialog.h"

#include "templates.h"
#include "vx40.h"

namespace vx40::config {

namespace {

enum Family : uint8_t {
    ML11 = VX40_TYPE_ML11,
    ML12 = VX40_TYPE_ML12,
    ML13 = VX40_TYPE_ML13,
    ML14 = VX40_TYPE_ML14,
    ML15 = VX40_TYPE_ML15,
};

constexpr std::array<int, 16> kRedLamps = {1066, 1068, 1069, 1070, 1071, 1072, 1073, 1074,
                                           1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089};
constexpr std::array<int, 16> kGreenLamps = {1067, 1075, 1076, 1077, 1078, 1079, 1080, 1081,
                                             1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097};
// On line T8 the red lamp has the higher id.
constexpr std::array<int, 8> kTtlRedLamps = {1126, 1128, 1130, 1132, 1134, 1136, 1138, 1141};
constexpr std::array<int, 8> kTtlGreenLamps = {1127, 1129, 1131, 1133, 1135, 1137, 1139, 1140};
constexpr int kLeftGroup = 1098;
constexpr int kMiddleGroup = 1099;
constexpr int kTtlGroup = 1117;
constexpr unsigned kBeepHz = 400;
constexpr unsigned kBeepMs = 100;
constexpr int kPollMs = 10;

std::size_t index_of(int line) { return static_cast<std::size_t>(line - 1); }

} // namespace

int output_box_id(int line) { return 1049 + line; }
int red_lamp_id(int line) { return kRedLamps[index_of(line)]; }
int green_lamp_id(int line) { return kGreenLamps[index_of(line)]; }
int input_label_id(int line) { return 1099 + line; }
int ttl_box_id(int line) { return 1117 + line; }
int ttl_red_lamp_id(int line) { return kTtlRedLamps[index_of(line)]; }
int ttl_green_lamp_id(int line) { return kTtlGreenLamps[index_of(line)]; }

DigitalTestDialog::DigitalTestDialog(Environment &environment, QWidget *parent)
    : Dialog(dialog_template(kDigitalTestTemplate), environment, parent)
{
    // Each handler captures its line by value. Boxes of all lines are mapped here, before the
    // module type is known; layout_for_module() later hides those that do not apply.
    for (int line = 1; line <= 16; ++line)
        map_command(output_box_id(line), [this, line] { output_box(line); });
    for (int line = 1; line <= 8; ++line)
        map_command(ttl_box_id(line), [this, line] { ttl_output_box(line); });
    map_command(kBeepButton, [this] { beep_button(); });
    map_timer([this](int) { poll(); });
}

void DigitalTestDialog::exchange(DataExchange &exchange)
{
    exchange.text(1013, module.ModelName);
    exchange.text(1020, module.Description);
}

// Decides both whether on_init() starts the poll timer and whether on_ok() stops it, so a new type
// with inputs has to be added here as well as in poll().
bool DigitalTestDialog::has_inputs() const
{
    return module.ModuleType == ML11 || module.ModuleType == ML13 || module.ModuleType == ML14;
}

void DigitalTestDialog::on_init()
{
    Dialog::on_init();
    // The layout depends on module, which the opener has filled by now; it was still empty in the
    // constructor.
    layout_for_module();
    line_state_.fill(false);
    ttl_output_state_.fill(false);
    if (has_inputs())
        set_timer(kPollTimer, kPollMs);
    update_data(false);
}

void DigitalTestDialog::layout_for_module()
{
    const bool sixteen = module.ChannelCode == VX40_CHANNELS_16;
    // Takes the id function as a parameter, so one loop serves boxes, lamps and labels alike, with
    // both ends of the line range included.
    auto show_lines = [this](int first, int last, auto control_of, bool shown) {
        for (int line = first; line <= last; ++line)
            show_control(control_of(line), shown);
    };
    switch (module.ModuleType) {
    case ML11:
        show_lines(1, 16, output_box_id, false);
        show_lines(1, 8, red_lamp_id, true);
        // The channel code decides the upper half: shown with 16 channels, hidden otherwise.
        show_lines(9, 16, red_lamp_id, sixteen);
        show_lines(1, 16, green_lamp_id, false);
        if (!sixteen) {
            show_lines(9, 16, input_label_id, false);
            show_control(kMiddleGroup, false);
        }
        break;
    case ML12:
    case ML15:
        show_lines(1, 8, output_box_id, true);
        show_lines(9, 16, output_box_id, sixteen);
        show_lines(1, 8, red_lamp_id, true);
        show_lines(9, 16, red_lamp_id, sixteen);
        show_lines(1, 16, green_lamp_id, false);
        show_lines(1, 16, input_label_id, false);
        if (!sixteen)
            show_control(kMiddleGroup, false);
        show_control(kBeepButton, false);
        break;
    case ML13:
        show_lines(1, 8, output_box_id, false);
        show_lines(9, 16, output_box_id, true);
        for (int line = 9; line <= 16; ++line)
            set_control_text(output_box_id(line), QStringLiteral("S %1").arg(line - 8));
        show_lines(1, 8, red_lamp_id, false);
        show_lines(9, 15, red_lamp_id, true); // 1089 stays as in the template
        show_lines(1, 16, green_lamp_id, false);
        show_lines(9, 16, input_label_id, false);
        set_control_text(kLeftGroup, QStringLiteral("Etats entrées 1-8"));
        set_control_text(kMiddleGroup, QStringLiteral("Etats sorties 1-8"));
        break;
    case ML14:
        show_lines(1, 16, output_box_id, false);
        show_lines(1, 16, red_lamp_id, true);
        show_lines(1, 16, green_lamp_id, false);
        show_control(kTtlGroup, true);
        show_lines(1, 8, ttl_box_id, true);
        show_lines(1, 8, ttl_red_lamp_id, true);
        show_lines(1, 8, ttl_green_lamp_id, false);
        break;
    default:
        break; // any other type code leaves the template as it is
    }
}

void DigitalTestDialog::poll()
{
    const uint8_t card = module.CardNumber;
    const uint8_t slot = module.SlotNumber;
    int lines = 0;
    uint16_t reading = 0;
    // A failed read leaves the last reading; the lamps show it again.
    if (module.ModuleType == ML11 && module.ChannelCode == VX40_CHANNELS_16) {
        // Read into a local first, so that a failed call cannot disturb the kept reading.
        uint16_t value = 0;
        if (VX40_ML11_16Entrees(card, slot, &value) != 0)
            input_word_ = value;
        reading = input_word_;
        lines = 16;
    } else if (module.ModuleType == ML11 || module.ModuleType == ML13) {
        uint8_t value = 0;
        // ML13 is read as eight inputs whatever its channel code says.
        const int read = module.ModuleType == ML11 ? VX40_ML11_8Entrees(card, slot, &value)
                                                   : VX40_ML13_Entrees(card, slot, &value);
        if (read != 0)
            input_byte_ = value;
        reading = input_byte_;
        lines = 8;
    } else if (module.ModuleType == ML14) {
        uint16_t value = 0;
        if (VX40_ML14_Entrees(card, slot, &value) != 0)
            input_word_ = value;
        reading = input_word_;
        lines = 16;
    } else {
        return;
    }

    for (int line = 1; line <= lines; ++line)
        line_state_[static_cast<std::size_t>(line)] = ((reading >> (line - 1)) & 1) == 0;

    // The first reading only sets the reference: the first poll never beeps.
    if (beep_enabled_ && previous_inputs_ && reading != *previous_inputs_)
        environment().services.beep(kBeepHz, kBeepMs);
    // Updated even while the beep is off, so switching it on does not sound for a change that
    // happened earlier.
    previous_inputs_ = reading;

    if (module.ModuleType == ML14)
        refresh_ttl_lamps();
    else
        refresh_lamps();
}

// Shows exactly one lamp of the pair and hides the other, whatever was visible before.
void DigitalTestDialog::show_lamp(int red_id, int green_id, bool flag, bool output_style)
{
    // Input style: red while the flag is set; output style: green while it is.
    const bool red = output_style ? !flag : flag;
    show_control(red_id, red);
    show_control(green_id, !red);
}

void DigitalTestDialog::refresh_lamps()
{
    const uint8_t type = module.ModuleType;
    const bool outputs = type == ML12 || type == ML15;
    for (int line = 1; line <= 8; ++line)
        show_lamp(red_lamp_id(line), green_lamp_id(line), line_state_[static_cast<std::size_t>(line)], outputs);
    // Lines 9..16: the second half of a 16-line module, or the outputs of an
    // ML13, which follow them like those of ML12 and ML15.
    const bool second_half = (module.ChannelCode == VX40_CHANNELS_16 && (type == ML11 || outputs)) || type == ML13;
    if (second_half)
        for (int line = 9; line <= 16; ++line)
            show_lamp(red_lamp_id(line), green_lamp_id(line), line_state_[static_cast<std::size_t>(line)],
                      type != ML11);
    update_data(false);
}

void DigitalTestDialog::refresh_ttl_lamps()
{
    for (int line = 1; line <= 16; ++line)
        show_lamp(red_lamp_id(line), green_lamp_id(line), line_state_[static_cast<std::size_t>(line)], true);
    for (int line = 1; line <= 8; ++line)
        show_lamp(ttl_red_lamp_id(line), ttl_green_lamp_id(line),
                  ttl_output_state_[static_cast<std::size_t>(line)], true);
    update_data(false);
}

void DigitalTestDialog::output_box(int line)
{
    bool &state = line_state_[static_cast<std::size_t>(line)];
    state = !state;
    const auto mask = static_cast<uint16_t>(1u << (line - 1));
    // The operands are promoted to int, so the result is cast back to 16 bits.
    output_word_ = static_cast<uint16_t>(state ? output_word_ | mask : output_word_ & ~mask);

    const uint8_t card = module.CardNumber;
    const uint8_t slot = module.SlotNumber;
    const uint8_t type = module.ModuleType;
    const auto low_byte = static_cast<uint8_t>(output_word_ & 0xFF);
    const auto high_byte = static_cast<uint8_t>(output_word_ >> 8);
    // Every write carries the whole word (or byte) from the shadow.
    if (line <= 8) {
        // The lower lines exist on both sizes of module, so the channel code picks the word or
        // byte call. The branches for lines above 8 need no such choice for ML12 and ML15, whose
        // upper boxes are shown only with 16 channels.
        if (type == ML12 && module.ChannelCode == VX40_CHANNELS_16)
            VX40_ML12_16Sorties(card, slot, output_word_);
        else if (type == ML12 && module.ChannelCode == VX40_CHANNELS_8)
            VX40_ML12_8Sorties(card, slot, low_byte);
        else if (type == ML15 && module.ChannelCode == VX40_CHANNELS_16)
            VX40_ML15_16Sorties(card, slot, output_word_);
        else if (type == ML15 && module.ChannelCode == VX40_CHANNELS_8)
            VX40_ML15_8Sorties(card, slot, low_byte);
    } else if (type == ML12) {
        VX40_ML12_16Sorties(card, slot, output_word_);
    } else if (type == ML15) {
        VX40_ML15_16Sorties(card, slot, output_word_);
    } else if (type == ML13) {
        VX40_ML13_Sorties(card, slot, high_byte);
    }
    refresh_lamps();
}

void DigitalTestDialog::ttl_output_box(int line)
{
    bool &state = ttl_output_state_[static_cast<std::size_t>(line)];
    state = !state;
    const auto mask = static_cast<uint8_t>(1u << (line - 1));
    ttl_output_byte_ = static_cast<uint8_t>(state ? ttl_output_byte_ | mask : ttl_output_byte_ & ~mask);
    if (module.ModuleType == ML14)
        VX40_ML14_Sorties(module.CardNumber, module.SlotNumber, ttl_output_byte_);
    refresh_ttl_lamps();
}

// Only flips the flag that poll() checks; polling and the stored reference go on unchanged.
void DigitalTestDialog::beep_button()
{
    beep_enabled_ = !beep_enabled_;
    // The caption names what the next click does.
    set_control_text(kBeepButton, beep_enabled_ ? QStringLiteral("No beep") : QStringLiteral("Beep"));
}

void DigitalTestDialog::on_ok()
{
    // Polling ends before the outputs are cleared and the window closes, so no tick reaches a
    // window that is shutting down.
    if (has_inputs())
        kill_timer(kPollTimer);
    const uint8_t card = module.CardNumber;
    const uint8_t slot = module.SlotNumber;
    // Both writes of a pair: the library carries out the one that fits the
    // module and refuses the other.
    switch (module.ModuleType) {
    // Zero goes straight to the module and the shadows are left alone, so output_word() and
    // ttl_output_byte() still return the last values set by the boxes after closing.
    case ML12:
        VX40_ML12_16Sorties(card, slot, 0);
        VX40_ML12_8Sorties(card, slot, 0);
        break;
    case ML13:
        VX40_ML13_Sorties(card, slot, 0);
        break;
    case ML14:
        VX40_ML14_Sorties(card, slot, 0);
        break;
    case ML15:
        VX40_ML15_16Sorties(card, slot, 0);
        VX40_ML15_8Sorties(card, slot, 0);
        break;
    // The remaining types, ML11 among them, have no outputs to clear here.
    default:
        break;
    }
    Dialog::on_ok();
}

} // namespace vx40::config
