// Template 108, the analog output test dialog "Modules de sorties analogiques".
#include "templates_registry.h"

namespace vx40::config {

namespace {

// Lays out the test window for four analog outputs, each row pairing a slider the user moves with
// two read-only boxes and a unit label. The dialog record below wraps the table with its size and
// style. Ids follow no single step: output 2's slider is 1127, between output 1's value box 1126
// and unit 1128, and 1136 is skipped, so code must look them up per output. Ids are also
// particular to one window: 1129 is an edit box here but a progress bar in the analog input table.
constexpr ControlTemplate controls[] = {
    // id         kind                 text       x    y    w    h  style
    {1013, ControlKind::Edit, "", 20, 8, 50, 14, ReadOnly | AutoHScroll},
    {1020, ControlKind::Edit, "", 83, 8, 170, 14, ReadOnly | AutoHScroll},
    {IDOK, ControlKind::PushButton, "&OK", 263, 7, 50, 14, DefaultButton},
    {IDC_STATIC, ControlKind::Label, "12 bits", 184, 38, 30, 8, Centred},
    {1151, ControlKind::Label, "Tension", 220, 38, 72, 8, Centred},
    // Per output: label, slider, code box, value box, unit.
    // output 1
    {IDC_STATIC, ControlKind::Label, "S 1", 10, 58, 14, 8, Plain},
    {1124, ControlKind::TrackBar, "", 26, 52, 150, 20, Plain},
    {1125, ControlKind::Edit, "", 184, 56, 30, 12, ReadOnly | Centred},
    {1126, ControlKind::Edit, "", 220, 56, 72, 12, ReadOnly | Centred},
    {1128, ControlKind::Label, "V", 296, 58, 12, 8, Plain},
    // output 2
    {IDC_STATIC, ControlKind::Label, "S 2", 10, 92, 14, 8, Plain},
    {1127, ControlKind::TrackBar, "", 26, 86, 150, 20, Plain},
    {1129, ControlKind::Edit, "", 184, 90, 30, 12, ReadOnly | Centred},
    {1130, ControlKind::Edit, "", 220, 90, 72, 12, ReadOnly | Centred},
    {1131, ControlKind::Label, "V", 296, 92, 12, 8, Plain},
    // output 3
    {IDC_STATIC, ControlKind::Label, "S 3", 10, 126, 14, 8, Plain},
    {1132, ControlKind::TrackBar, "", 26, 120, 150, 20, Plain},
    {1133, ControlKind::Edit, "", 184, 124, 30, 12, ReadOnly | Centred},
    {1134, ControlKind::Edit, "", 220, 124, 72, 12, ReadOnly | Centred},
    {1135, ControlKind::Label, "V", 296, 126, 12, 8, Plain},
    // output 4
    {IDC_STATIC, ControlKind::Label, "S 4", 10, 160, 14, 8, Plain},
    {1137, ControlKind::TrackBar, "", 26, 154, 150, 20, Plain},
    {1138, ControlKind::Edit, "", 184, 158, 30, 12, ReadOnly | Centred},
    {1139, ControlKind::Edit, "", 220, 158, 72, 12, ReadOnly | Centred},
    {1140, ControlKind::Label, "V", 296, 160, 12, 8, Plain},
};

} // namespace

// Rows are 34 units apart and share a centre line: in row 1 the slider (52 + 20 / 2), the boxes
// (56 + 12 / 2) and the labels (58 + 8 / 2) all centre on 62. The last slider ends at 174 of 201.
const DialogTemplate kAnalogOutputTest = {
    kAnalogOutputTemplate, "Modules de sorties analogiques", 320, 201, "MS Sans Serif", 8,
    Caption | SystemMenu, controls};

} // namespace vx40::config
