// Templates 103 "Download EEP" and 110 "Downloading...".
#include "templates_registry.h"

namespace vx40::config {

namespace {

constexpr ControlTemplate eep_controls[] = {
    // id   kind                     text                        x   y    w    h  style
    {1011, ControlKind::Label, "Choix du module :", 10, 12, 70, 8},
    {1001, ControlKind::ComboBox, "", 90, 10, 90, 120, DropDownList},
    {1010, ControlKind::Label, "Descriptif du module :", 10, 32, 80, 8},
    {1009, ControlKind::Edit, "", 10, 44, 220, 14, ReadOnly | AutoHScroll},
    {1002, ControlKind::PushButton, "&Load", 124, 68, 50, 14},
    {IDOK, ControlKind::PushButton, "&OK", 180, 68, 50, 14, DefaultButton},
};

constexpr ControlTemplate downloading_controls[] = {
    {1117, ControlKind::ProgressBar, "", 10, 12, 166, 12},
    {IDOK, ControlKind::PushButton, "&OK", 68, 30, 50, 14, DefaultButton | Hidden},
};

} // namespace

const DialogTemplate kDownloadEep = {
    kDownloadEepTemplate, "Download EEP", 240, 90, "MS Sans Serif", 8, Caption | SystemMenu,
    eep_controls};

// A caption but no system menu, so no close box.
const DialogTemplate kDownloading = {
    kDownloadingTemplate, "Downloading...", 186, 36, "MS Sans Serif", 8, Caption,
    downloading_controls};

} // namespace vx40::config
