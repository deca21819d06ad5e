// The two ways a run of the tool fails, and the exit codes of the program.
#pragma once

#include <stdexcept>
#include <string>

namespace vx40::tool {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 1; // the card or the library refused
inline constexpr int kExitUsage = 2;   // the command line does not fit

// The command line is wrong: nothing has been sent to a card.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The card, the library or the module in the slot refused what was asked.
class RefusedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vx40::tool
