// The verbs of the tool. Each checks its operands before it touches a card,
// writes its result to the environment's output and returns the exit code;
// failures are thrown (UsageError, RefusedError).
#pragma once

#include "arguments.h"
#include "environment.h"

namespace vx40::tool {

int list_verb(const Command &command, Environment &environment);
int info_verb(const Command &command, Environment &environment);
int read_verb(const Command &command, Environment &environment);
int write_verb(const Command &command, Environment &environment);
int watch_verb(const Command &command, Environment &environment);

} // namespace vx40::tool
