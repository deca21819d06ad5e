/*
 * Prints the broken condition to stderr and aborts, ending the run.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"

namespace vx40::fuzz {

void invariant_broken(const char *what)
{
    std::fprintf(stderr, "fuzz: invariant broken: %s\n", what);
    std::abort();
}

} // namespace vx40::fuzz
