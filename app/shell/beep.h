// A tone on the default sound device.
#pragma once

namespace vx40::config {

// Plays a sine of that frequency for that long and returns after it; where
// no sound device opens, waits that long instead.
void sound_tone(unsigned frequency_hz, unsigned duration_ms);

} // namespace vx40::config
