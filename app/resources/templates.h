// The dialog templates of the program, by resource id.
#pragma once

#include "dialog_template.h"

namespace vx40::config {

inline constexpr int kAboutTemplate = 100;          // "A propos de Config"
inline constexpr int kMainTemplate = 102;           // "Config USB"
inline constexpr int kDownloadEepTemplate = 103;    // "Download EEP"
inline constexpr int kDigitalTestTemplate = 104;    // "Modules digitaux"
inline constexpr int kAnalogInputTemplate = 105;    // "Modules d'entrées analogiques"
inline constexpr int kCounterTestTemplate = 106;    // "Modules de comptage"
inline constexpr int kAnalogOutputTemplate = 108;   // "Modules de sorties analogiques"
inline constexpr int kDownloadingTemplate = 110;    // "Downloading..."

// The template of that id; every id above has one.
const DialogTemplate &dialog_template(int id);

} // namespace vx40::config
