// The card's Windows driver names its devices itself: each name is one open,
// and a probing has nothing to share between them.
#include "probing.h"

namespace vx40::platform {

void begin_probing() {}
void end_probing() {}

} // namespace vx40::platform
