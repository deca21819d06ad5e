// A window's title: its own caption, marked while the cards are simulated
// so that nobody takes a simulated rack for the real one.
#pragma once

#include <QString>

#include "environment.h"

namespace vx40::config {

// "Config USB" with real cards; "Config USB (simulation)" with simulated ones.
QString window_title(const QString &caption, const Environment &environment);
QString window_title(const QString &caption, bool simulated);

} // namespace vx40::config
