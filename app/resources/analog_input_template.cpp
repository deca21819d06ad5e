// Template 105, the analog input test dialog "Modules d'entrées analogiques".
#include "templates_registry.h"

namespace vx40::config {

namespace {

// Lays out the test window for eight analog inputs as one constant table, which the dialog record
// below hands on with its size, font and window style. Code that fills the window finds a control
// by its id, and ids follow a rule from channel 2 on: the bar is 1129 + 6 * (n - 2), the code box
// is 1 more, the value box 2 more and the unit 5 more. Channel 5 thus has 1147, 1148, 1149 and
// 1152. Channel 1 breaks the rule with 1117, 1118, 1119 and 1123, so it needs a case of its own.
// Headings 1157 and 1169 fill gaps in that numbering.
constexpr ControlTemplate controls[] = {
    // id         kind                   text       x    y    w    h  style
    {1013, ControlKind::Edit, "", 20, 8, 50, 14, ReadOnly | AutoHScroll},
    {1020, ControlKind::Edit, "", 83, 8, 170, 14, ReadOnly | AutoHScroll},
    {IDOK, ControlKind::PushButton, "&OK", 330, 7, 50, 14, DefaultButton},
    // Column headings: channels 1 to 4, then 5 to 8.
    {IDC_STATIC, ControlKind::Label, "12 bits", 76, 36, 26, 8, Centred},
    {1157, ControlKind::Label, "Tension", 106, 36, 72, 8, Centred},
    {IDC_STATIC, ControlKind::Label, "12 bits", 269, 36, 26, 8, Centred},
    {1169, ControlKind::Label, "Tension", 299, 36, 72, 8, Centred},
    // Per channel: label, bar, code box, value box, unit.
    // channel 1
    {IDC_STATIC, ControlKind::Label, "E 1", 6, 50, 14, 8, Plain},
    {1117, ControlKind::ProgressBar, "", 22, 48, 50, 12, Smooth},
    {1118, ControlKind::Edit, "", 76, 48, 26, 12, ReadOnly | Centred},
    {1119, ControlKind::Edit, "", 106, 48, 72, 12, ReadOnly | Centred},
    {1123, ControlKind::Label, "V", 181, 50, 12, 8, Plain},
    // channel 2
    {IDC_STATIC, ControlKind::Label, "E 2", 6, 72, 14, 8, Plain},
    {1129, ControlKind::ProgressBar, "", 22, 70, 50, 12, Smooth},
    {1130, ControlKind::Edit, "", 76, 70, 26, 12, ReadOnly | Centred},
    {1131, ControlKind::Edit, "", 106, 70, 72, 12, ReadOnly | Centred},
    {1134, ControlKind::Label, "V", 181, 72, 12, 8, Plain},
    // channel 3
    {IDC_STATIC, ControlKind::Label, "E 3", 6, 94, 14, 8, Plain},
    {1135, ControlKind::ProgressBar, "", 22, 92, 50, 12, Smooth},
    {1136, ControlKind::Edit, "", 76, 92, 26, 12, ReadOnly | Centred},
    {1137, ControlKind::Edit, "", 106, 92, 72, 12, ReadOnly | Centred},
    {1140, ControlKind::Label, "V", 181, 94, 12, 8, Plain},
    // channel 4
    {IDC_STATIC, ControlKind::Label, "E 4", 6, 116, 14, 8, Plain},
    {1141, ControlKind::ProgressBar, "", 22, 114, 50, 12, Smooth},
    {1142, ControlKind::Edit, "", 76, 114, 26, 12, ReadOnly | Centred},
    {1143, ControlKind::Edit, "", 106, 114, 72, 12, ReadOnly | Centred},
    {1146, ControlKind::Label, "V", 181, 116, 12, 8, Plain},
    // channel 5
    {IDC_STATIC, ControlKind::Label, "E 5", 199, 50, 14, 8, Plain},
    {1147, ControlKind::ProgressBar, "", 215, 48, 50, 12, Smooth},
    {1148, ControlKind::Edit, "", 269, 48, 26, 12, ReadOnly | Centred},
    {1149, ControlKind::Edit, "", 299, 48, 72, 12, ReadOnly | Centred},
    {1152, ControlKind::Label, "V", 374, 50, 12, 8, Plain},
    // channel 6
    {IDC_STATIC, ControlKind::Label, "E 6", 199, 72, 14, 8, Plain},
    {1153, ControlKind::ProgressBar, "", 215, 70, 50, 12, Smooth},
    {1154, ControlKind::Edit, "", 269, 70, 26, 12, ReadOnly | Centred},
    {1155, ControlKind::Edit, "", 299, 70, 72, 12, ReadOnly | Centred},
    {1158, ControlKind::Label, "V", 374, 72, 12, 8, Plain},
    // channel 7
    {IDC_STATIC, ControlKind::Label, "E 7", 199, 94, 14, 8, Plain},
    {1159, ControlKind::ProgressBar, "", 215, 92, 50, 12, Smooth},
    {1160, ControlKind::Edit, "", 269, 92, 26, 12, ReadOnly | Centred},
    {1161, ControlKind::Edit, "", 299, 92, 72, 12, ReadOnly | Centred},
    {1164, ControlKind::Label, "V", 374, 94, 12, 8, Plain},
    // channel 8
    {IDC_STATIC, ControlKind::Label, "E 8", 199, 116, 14, 8, Plain},
    {1165, ControlKind::ProgressBar, "", 215, 114, 50, 12, Smooth},
    {1166, ControlKind::Edit, "", 269, 114, 26, 12, ReadOnly | Centred},
    {1167, ControlKind::Edit, "", 299, 114, 72, 12, ReadOnly | Centred},
    {1170, ControlKind::Label, "V", 374, 116, 12, 8, Plain},
    // Never shown.
    {1050, ControlKind::CheckBox, "S 1", 20, 146, 26, 10, PushLike | Hidden},
    {1051, ControlKind::CheckBox, "S 2", 60, 146, 26, 10, PushLike | Hidden},
    {1052, ControlKind::CheckBox, "S 3", 100, 146, 26, 10, PushLike | Hidden},
    {1053, ControlKind::CheckBox, "S 4", 140, 146, 26, 10, PushLike | Hidden},
    {IDC_STATIC, ControlKind::Bitmap, "141", 200, 148, 7, 6, Hidden},
    {IDC_STATIC, ControlKind::Bitmap, "143", 208, 148, 7, 6, Hidden},
    {IDC_STATIC, ControlKind::Bitmap, "141", 220, 148, 7, 6, Hidden},
    {IDC_STATIC, ControlKind::Bitmap, "143", 228, 148, 7, 6, Hidden},
    {IDC_STATIC, ControlKind::Bitmap, "141", 240, 148, 7, 6, Hidden},
    {IDC_STATIC, ControlKind::Bitmap, "143", 248, 148, 7, 6, Hidden},
    {IDC_STATIC, ControlKind::Bitmap, "141", 260, 148, 7, 6, Hidden},
    {IDC_STATIC, ControlKind::Bitmap, "143", 268, 148, 7, 6, Hidden},
};

} // namespace

// The fields are set by position: id, caption, width, height, font, point size, window style,
// controls. The span takes its length from the array, so a new row needs no count changed here,
// but it points at the table without copying it, which is why the table must have static lifetime.
// The size must hold both halves: channels 5 to 8 repeat the left half 193 units to the right, so
// the last unit label ends at 374 + 12 = 386 of 394. Rows are 22 units apart, and the hidden row
// ends at 146 + 10 = 156 of 173.
const DialogTemplate kAnalogInputTest = {
    kAnalogInputTemplate, "Modules d'entrées analogiques", 394, 173, "MS Sans Serif", 8,
    Caption | SystemMenu, controls};

} // namespace vx40::config
