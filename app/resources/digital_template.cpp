// Template 104, the digital module test dialog "Modules digitaux".
#include "templates_registry.h"

namespace vx40::config {

namespace {

constexpr ControlTemplate controls[] = {
    // id   kind                  text        x    y    w    h  style
    {1013, ControlKind::Edit, "", 20, 8, 50, 14, ReadOnly | AutoHScroll},
    {1020, ControlKind::Edit, "", 83, 8, 170, 14, ReadOnly | AutoHScroll},
    {IDOK, ControlKind::PushButton, "&OK", 280, 7, 50, 14, DefaultButton},
    {1116, ControlKind::PushButton, "&Beep", 280, 23, 50, 14},
    {1098, ControlKind::GroupBox, "Etats 1-8", 17, 35, 102, 160},
    {1099, ControlKind::GroupBox, "Etats 9-16", 122, 35, 102, 160},
    {1117, ControlKind::GroupBox, "Etats 1-8", 226, 35, 102, 160, Hidden},
    // Per line: output box, red lamp, green lamp, input label.
    // line 1
    {1050, ControlKind::CheckBox, "S 1", 26, 50, 26, 10, PushLike},
    {1066, ControlKind::Bitmap, "141", 63, 52, 7, 6, Plain},
    {1067, ControlKind::Bitmap, "143", 79, 52, 7, 6, Plain},
    {1100, ControlKind::Label, "E 1", 96, 51, 12, 8, Plain},
    // line 2
    {1051, ControlKind::CheckBox, "S 2", 26, 68, 26, 10, PushLike},
    {1068, ControlKind::Bitmap, "141", 63, 70, 7, 6, Plain},
    {1075, ControlKind::Bitmap, "143", 79, 70, 7, 6, Plain},
    {1101, ControlKind::Label, "E 2", 96, 68, 12, 8, Plain},
    // line 3
    {1052, ControlKind::CheckBox, "S 3", 26, 86, 26, 10, PushLike},
    {1069, ControlKind::Bitmap, "141", 63, 88, 7, 6, Plain},
    {1076, ControlKind::Bitmap, "143", 79, 88, 7, 6, Plain},
    {1102, ControlKind::Label, "E 3", 96, 87, 12, 8, Plain},
    // line 4
    {1053, ControlKind::CheckBox, "S 4", 26, 104, 26, 10, PushLike},
    {1070, ControlKind::Bitmap, "141", 63, 106, 7, 6, Plain},
    {1077, ControlKind::Bitmap, "143", 79, 106, 7, 6, Plain},
    {1103, ControlKind::Label, "E 4", 96, 104, 12, 8, Plain},
    // line 5
    {1054, ControlKind::CheckBox, "S 5", 26, 122, 26, 10, PushLike},
    {1071, ControlKind::Bitmap, "141", 63, 123, 7, 6, Plain},
    {1078, ControlKind::Bitmap, "143", 79, 123, 7, 6, Plain},
    {1104, ControlKind::Label, "E 5", 96, 122, 12, 8, Plain},
    // line 6
    {1055, ControlKind::CheckBox, "S 6", 26, 140, 26, 10, PushLike},
    {1072, ControlKind::Bitmap, "141", 63, 142, 7, 6, Plain},
    {1079, ControlKind::Bitmap, "143", 79, 142, 7, 6, Plain},
    {1105, ControlKind::Label, "E 6", 96, 140, 12, 8, Plain},
    // line 7
    {1056, ControlKind::CheckBox, "S 7", 26, 158, 26, 10, PushLike},
    {1073, ControlKind::Bitmap, "141", 63, 160, 7, 6, Plain},
    {1080, ControlKind::Bitmap, "143", 79, 160, 7, 6, Plain},
    {1106, ControlKind::Label, "E 7", 96, 158, 12, 8, Plain},
    // line 8
    {1057, ControlKind::CheckBox, "S 8", 26, 176, 26, 10, PushLike},
    {1074, ControlKind::Bitmap, "141", 63, 177, 7, 6, Plain},
    {1081, ControlKind::Bitmap, "143", 79, 177, 7, 6, Plain},
    {1107, ControlKind::Label, "E 8", 96, 176, 12, 8, Plain},
    // line 9
    {1058, ControlKind::CheckBox, "S 9", 130, 50, 26, 10, PushLike},
    {1082, ControlKind::Bitmap, "141", 165, 54, 7, 6, Plain},
    {1090, ControlKind::Bitmap, "143", 182, 54, 7, 6, Plain},
    {1108, ControlKind::Label, "E 9", 198, 51, 12, 8, Plain},
    // line 10
    {1059, ControlKind::CheckBox, "S 10", 130, 68, 26, 10, PushLike},
    {1083, ControlKind::Bitmap, "141", 165, 70, 7, 6, Plain},
    {1091, ControlKind::Bitmap, "143", 182, 70, 7, 6, Plain},
    {1109, ControlKind::Label, "E 10", 198, 68, 16, 8, Plain},
    // line 11
    {1060, ControlKind::CheckBox, "S 11", 130, 86, 26, 10, PushLike},
    {1084, ControlKind::Bitmap, "141", 165, 88, 7, 6, Plain},
    {1092, ControlKind::Bitmap, "143", 182, 88, 7, 6, Plain},
    {1110, ControlKind::Label, "E 11", 198, 86, 16, 8, Plain},
    // line 12
    {1061, ControlKind::CheckBox, "S 12", 130, 104, 26, 10, PushLike},
    {1085, ControlKind::Bitmap, "141", 165, 106, 7, 6, Plain},
    {1093, ControlKind::Bitmap, "143", 182, 106, 7, 6, Plain},
    {1111, ControlKind::Label, "E 12", 198, 104, 16, 8, Plain},
    // line 13
    {1062, ControlKind::CheckBox, "S 13", 130, 122, 26, 10, PushLike},
    {1086, ControlKind::Bitmap, "141", 165, 123, 7, 6, Plain},
    {1094, ControlKind::Bitmap, "143", 182, 123, 7, 6, Plain},
    {1112, ControlKind::Label, "E 13", 198, 122, 16, 8, Plain},
    // line 14
    {1063, ControlKind::CheckBox, "S 14", 130, 140, 26, 10, PushLike},
    {1087, ControlKind::Bitmap, "141", 165, 141, 7, 6, Plain},
    {1095, ControlKind::Bitmap, "143", 182, 141, 7, 6, Plain},
    {1113, ControlKind::Label, "E 14", 198, 140, 16, 8, Plain},
    // line 15
    {1064, ControlKind::CheckBox, "S 15", 130, 158, 26, 10, PushLike},
    {1088, ControlKind::Bitmap, "141", 165, 160, 7, 6, Plain},
    {1096, ControlKind::Bitmap, "143", 182, 160, 7, 6, Plain},
    {1114, ControlKind::Label, "E 15", 198, 158, 16, 8, Plain},
    // line 16
    {1065, ControlKind::CheckBox, "S 16", 130, 176, 26, 10, PushLike},
    {1089, ControlKind::Bitmap, "141", 165, 178, 7, 6, Plain},
    {1097, ControlKind::Bitmap, "143", 182, 178, 7, 6, Plain},
    {1115, ControlKind::Label, "E 16", 198, 176, 16, 8, Plain},
    // line T1
    {1118, ControlKind::CheckBox, "S 1", 235, 50, 26, 10, PushLike | Hidden},
    {1126, ControlKind::Bitmap, "141", 281, 52, 7, 6, Hidden},
    {1127, ControlKind::Bitmap, "143", 298, 52, 7, 6, Hidden},
    // line T2
    {1119, ControlKind::CheckBox, "S 2", 235, 68, 26, 10, PushLike | Hidden},
    {1128, ControlKind::Bitmap, "141", 281, 70, 7, 6, Hidden},
    {1129, ControlKind::Bitmap, "143", 298, 70, 7, 6, Hidden},
    // line T3
    {1120, ControlKind::CheckBox, "S 3", 235, 86, 26, 10, PushLike | Hidden},
    {1130, ControlKind::Bitmap, "141", 281, 88, 7, 6, Hidden},
    {1131, ControlKind::Bitmap, "143", 298, 88, 7, 6, Hidden},
    // line T4
    {1121, ControlKind::CheckBox, "S 4", 235, 104, 26, 10, PushLike | Hidden},
    {1132, ControlKind::Bitmap, "141", 281, 105, 7, 6, Hidden},
    {1133, ControlKind::Bitmap, "143", 298, 105, 7, 6, Hidden},
    // line T5
    {1122, ControlKind::CheckBox, "S 5", 235, 122, 26, 10, PushLike | Hidden},
    {1134, ControlKind::Bitmap, "141", 281, 123, 7, 6, Hidden},
    {1135, ControlKind::Bitmap, "143", 298, 123, 7, 6, Hidden},
    // line T6
    {1123, ControlKind::CheckBox, "S 6", 235, 140, 26, 10, PushLike | Hidden},
    {1136, ControlKind::Bitmap, "141", 281, 142, 7, 6, Hidden},
    {1137, ControlKind::Bitmap, "143", 298, 142, 7, 6, Hidden},
    // line T7
    {1124, ControlKind::CheckBox, "S 7", 235, 158, 26, 10, PushLike | Hidden},
    {1138, ControlKind::Bitmap, "141", 281, 160, 7, 6, Hidden},
    {1139, ControlKind::Bitmap, "143", 298, 160, 7, 6, Hidden},
    // line T8
    {1125, ControlKind::CheckBox, "S 8", 235, 176, 26, 10, PushLike | Hidden},
    {1141, ControlKind::Bitmap, "141", 281, 178, 7, 6, Hidden},
    {1140, ControlKind::Bitmap, "143", 298, 178, 7, 6, Hidden},
};

} // namespace

// The width of 337 already has room for the hidden third column, whose frame ends at 226 + 102 =
// 328, so showing it needs no resize. That column is the unbroken id range 1117 to 1141: the
// frame, eight output boxes from 1118, then sixteen lamps, and each carries its own Hidden flag,
// so all 25 must be shown together. Its lamps go in pairs, red then green, from 1126 and 1127 up
// to line T7; T8 is the other way round, with red 1141 and green 1140, so a formula that steps by
// two would swap its lamps.
const DialogTemplate kDigitalTest = {
    kDigitalTestTemplate, "Modules digitaux", 337, 202, "MS Sans Serif", 8, Caption | SystemMenu, controls};

} // namespace vx40::config
