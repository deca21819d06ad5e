// One probing of the driver device names, as VX40_OpenDevices makes it.
// While it lasts on a thread, the platform's own driver may look at the
// machine's devices once for all the names instead of once per name; other
// drivers are not concerned, and nothing is looked at unless the platform's
// driver is asked to open a name.
#pragma once

namespace vx40::platform {

void begin_probing();
void end_probing();

class ProbingScope {
public:
    ProbingScope() { begin_probing(); }
    ~ProbingScope() { end_probing(); }
    ProbingScope(const ProbingScope &) = delete;
    ProbingScope &operator=(const ProbingScope &) = delete;
};

} // namespace vx40::platform
