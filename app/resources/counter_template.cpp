// Template 106, the counter test dialog "Modules de comptage".
#include "templates_registry.h"

namespace vx40::config {

namespace {

// Lays out the counter test window: counting options on the left, interrupt sources on the right,
// and preload, read and scan time controls below. Group boxes only draw a frame, so moving one
// means moving each row inside it too. Each interrupt check box has its read-only box at its id
// plus 3, as 1130 and 1133. Edit 1147 is the one edit box open to typing, and nothing in its style
// limits it to digits. Rows without a style get Plain from the field's default.
constexpr ControlTemplate controls[] = {
    // id         kind                      text                                x    y    w    h  style
    {1013, ControlKind::Edit, "", 20, 8, 50, 14, ReadOnly | AutoHScroll},
    {1020, ControlKind::Edit, "", 83, 8, 170, 14, ReadOnly | AutoHScroll},
    {IDOK, ControlKind::PushButton, "&OK", 270, 7, 50, 14, DefaultButton},

    {1144, ControlKind::GroupBox, "Configuration du comptage", 8, 30, 150, 96},
    {1135, ControlKind::CheckBox, "Compter / décompter", 18, 44, 130, 14, PushLike},
    {1139, ControlKind::CheckBox, "Bloquer le compteur", 18, 64, 135, 10},
    {1140, ControlKind::CheckBox, "Remise à zéro sur signal externe", 18, 80, 135, 10},
    {1146, ControlKind::PushButton, "Remise à zéro du compteur", 18, 100, 130, 14},

    {IDC_STATIC, ControlKind::GroupBox, "Registre de commande", 166, 30, 154, 96},
    {IDC_STATIC, ControlKind::Label, "Interruption sur", 176, 44, 70, 8},
    {IDC_STATIC, ControlKind::Label, "Nb. IRQ", 270, 44, 40, 8, Centred},
    {1129, ControlKind::CheckBox, "Signal externe", 176, 60, 88, 10},
    {1132, ControlKind::Edit, "", 270, 59, 40, 12, ReadOnly | Centred},
    {1130, ControlKind::CheckBox, "Signal d'index", 176, 80, 88, 10},
    {1133, ControlKind::Edit, "", 270, 79, 40, 12, ReadOnly | Centred},
    {1131, ControlKind::CheckBox, "Passage par zéro", 176, 100, 88, 10},
    {1134, ControlKind::Edit, "", 270, 99, 40, 12, ReadOnly | Centred},

    {1149, ControlKind::PushButton, "&Précharger", 8, 136, 60, 14},
    {1147, ControlKind::Edit, "", 74, 137, 80, 12, AutoHScroll},
    {1148, ControlKind::PushButton, "&Lire", 8, 156, 60, 14},
    {1142, ControlKind::Edit, "", 74, 157, 80, 12, ReadOnly | AutoHScroll},
    {1145, ControlKind::Label, "Temps de scrutation IRQ (ms)", 176, 139, 120, 8},
    {1143, ControlKind::ComboBox, "", 176, 155, 80, 60, Sorted | AutoHScroll},
};

} // namespace

// The combo box runs to 155 + 60 = 215, past the height of 180, because a Windows template counts
// the opened list in a drop-down combo's height. Lacking DropDownList, it is also editable.
const DialogTemplate kCounterTest = {
    kCounterTestTemplate, "Modules de comptage", 330, 180, "MS Sans Serif", 8, Caption | SystemMenu,
    controls};

} // namespace vx40::config
