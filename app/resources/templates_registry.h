// The template objects, each defined in its window's file.
#pragma once

#include "templates.h"

namespace vx40::config {

extern const DialogTemplate kAboutBox;
extern const DialogTemplate kMainWindow;
extern const DialogTemplate kDownloadEep;
extern const DialogTemplate kDownloading;

} // namespace vx40::config
