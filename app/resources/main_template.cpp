// Template 102, the main window "Config USB".
#include "templates_registry.h"

namespace vx40::config {

namespace {

// Dialog::build creates the controls in this order and places them in dialog units, not pixels.
// The order also names the unnumbered ones: the "Modules" frame stands at index 4, so its object
// name is "static4". Name box ids do not follow the rows: module A has 1013 and module B 1012, so
// adding a slot number to 1012 would swap the first two rows; labels (from 1028), descriptions
// (from 1020) and test buttons (from 1041) do run in step. Ids are looked up per window, which is
// why 1001, 1002 and 1011 may also appear in the "Download EEP" template.
constexpr ControlTemplate controls[] = {
    // id    kind                      text                             x    y    w    h  style
    {1037, ControlKind::Label, "Nombre de cartes détectées :", 17, 21, 95, 8},
    {1036, ControlKind::Edit, "", 117, 19, 20, 12, ReadOnly | Centred | DigitsOnly},
    {1011, ControlKind::Label, "Choix du matériel :", 241, 22, 61, 8},
    {1001, ControlKind::ComboBox, "", 309, 20, 48, 42, DropDownList | Sorted | AutoHScroll},
    {IDC_STATIC, ControlKind::GroupBox, "Modules", 12, 60, 362, 185},
    {1038, ControlKind::Label, "Nom", 84, 68, 22, 10},
    {1039, ControlKind::Label, "Description", 196, 69, 39, 8},
    {IDOK, ControlKind::PushButton, "&Quitter", 310, 255, 50, 14, DefaultButton},
    {1000, ControlKind::PushButton, "Load EE&Prom", 76, 255, 50, 14, Hidden},
    {1126, ControlKind::PushButton, "Download .i&ic EEP", 139, 255, 73, 14, Hidden},
    {1125, ControlKind::PushButton, "Download .hex &µC", 220, 255, 73, 14, Hidden},
    {1002, ControlKind::PushButton, "A &Propos...", 13, 255, 50, 14, Hidden},
    {IDCANCEL, ControlKind::PushButton, "A&nnuler", 166, 18, 50, 14, Hidden},

    // One row per slot: label, name box, description box, test button.
    {1028, ControlKind::Label, "Module A", 19, 86, 42, 10},
    {1013, ControlKind::Edit, "", 69, 86, 50, 14, ReadOnly | AutoHScroll},
    {1020, ControlKind::Edit, "", 132, 86, 170, 14, ReadOnly | AutoHScroll},
    {1041, ControlKind::PushButton, "Test &A", 310, 86, 50, 14},

    {1029, ControlKind::Label, "Module B", 19, 105, 42, 10},
    {1012, ControlKind::Edit, "", 69, 105, 50, 14, ReadOnly | AutoHScroll},
    {1021, ControlKind::Edit, "", 132, 105, 170, 14, ReadOnly | AutoHScroll},
    {1042, ControlKind::PushButton, "Test &B", 310, 105, 50, 14},

    {1030, ControlKind::Label, "Module C", 19, 124, 42, 10},
    {1014, ControlKind::Edit, "", 69, 124, 49, 14, ReadOnly | AutoHScroll},
    {1022, ControlKind::Edit, "", 132, 124, 170, 14, ReadOnly | AutoHScroll},
    {1043, ControlKind::PushButton, "Test &C", 310, 124, 50, 14},

    {1031, ControlKind::Label, "Module D", 19, 143, 42, 10},
    {1015, ControlKind::Edit, "", 69, 143, 50, 14, ReadOnly | AutoHScroll},
    {1023, ControlKind::Edit, "", 132, 143, 170, 14, ReadOnly | AutoHScroll},
    {1044, ControlKind::PushButton, "Test &D", 310, 143, 50, 14},

    {1032, ControlKind::Label, "Module E", 19, 162, 42, 10},
    {1016, ControlKind::Edit, "", 69, 162, 49, 14, ReadOnly | AutoHScroll},
    {1024, ControlKind::Edit, "", 132, 162, 170, 14, ReadOnly | AutoHScroll},
    {1045, ControlKind::PushButton, "Test &E", 310, 162, 50, 14},

    {1033, ControlKind::Label, "Module F", 19, 180, 42, 10},
    {1017, ControlKind::Edit, "", 69, 180, 49, 14, ReadOnly | AutoHScroll},
    {1025, ControlKind::Edit, "", 132, 180, 170, 14, ReadOnly | AutoHScroll},
    {1046, ControlKind::PushButton, "Test &F", 310, 180, 50, 14},

    {1034, ControlKind::Label, "Module G", 19, 199, 42, 10},
    {1018, ControlKind::Edit, "", 69, 199, 50, 14, ReadOnly | AutoHScroll},
    {1026, ControlKind::Edit, "", 132, 199, 170, 14, ReadOnly | AutoHScroll},
    {1047, ControlKind::PushButton, "Test &G", 310, 199, 50, 14},

    {1035, ControlKind::Label, "Module H", 19, 217, 42, 10},
    {1019, ControlKind::Edit, "", 69, 217, 50, 14, ReadOnly | AutoHScroll},
    {1027, ControlKind::Edit, "", 132, 217, 170, 14, ReadOnly | AutoHScroll},
    {1048, ControlKind::PushButton, "Test &H", 310, 217, 50, 14},
};

} // namespace

// The extern declaration in templates_registry.h gives this const object external linkage; without
// that include it would be private to this file and dialog_template could not link to it. The size
// is in dialog units and fixed, so moved or added controls must fit by hand: row H ends at 217 +
// 14 = 231, inside the frame's end at 60 + 185 = 245, and the bottom buttons end at 269 of 279.
// SystemMenu makes Dialog build the menu that takes extra entries.
const DialogTemplate kMainWindow = {
    kMainTemplate, "Config USB", 392, 279, "MS Sans Serif", 8,
    Caption | SystemMenu | MinimizeBox, controls};

} // namespace vx40::config
