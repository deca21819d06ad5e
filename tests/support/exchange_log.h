// Calls picked out of a simulator's log, for the fixtures of either test
// framework (GoogleTest here, Qt Test in tests/app).
#pragma once

#include <vector>

#include "vx40_sim.h"

namespace vx40::test {

// The calls of that kind, oldest first.
inline std::vector<sim::Exchange> exchanges_of_kind(const sim::Simulator &simulator,
                                                    sim::Exchange::Kind kind)
{
    std::vector<sim::Exchange> found;
    for (const sim::Exchange &exchange : simulator.exchanges())
        if (exchange.kind == kind)
            found.push_back(exchange);
    return found;
}

} // namespace vx40::test
