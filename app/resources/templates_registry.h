// The template objects, each defined in its window's file.
#pragma once

#include "templates.h"

namespace vx40::config {

extern const DialogTemplate kAboutBox;
extern const DialogTemplate kMainWindow;
extern const DialogTemplate kDownloadEep;
extern const DialogTemplate kDownloading;
extern const DialogTemplate kDigitalTest;
extern const DialogTemplate kAnalogInputTest;
extern const DialogTemplate kAnalogOutputTest;
extern const DialogTemplate kCounterTest;

} // namespace vx40::config
