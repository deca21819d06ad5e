// Whether the program has a display to open its windows on, asked before
// Qt is started: without one, Qt's platform plugin aborts the program with
// an English message. The answer is a French message, or nothing.
#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx40::config {

// The value of an environment variable, nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char *name)>;

// Why no window can open, from the arguments (Qt's "-platform NAME") and
// the environment (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY,
// XDG_RUNTIME_DIR); nothing when a display may be there. Platforms other
// than X11 and Wayland (offscreen, vnc, eglfs...) are taken as they are.
std::optional<std::string> missing_display(const std::vector<std::string> &arguments,
                                           const EnvironmentLookup &environment);

// The process's own environment.
std::optional<std::string> process_environment(const char *name);

// While it lives, a platform plugin that fails to start ends the program
// with exit code 2 and a French message on stderr instead of Qt's abort;
// Qt's own warnings about its platform plugins are left out meanwhile.
class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;

private:
    QtMessageHandler previous_;
};

// The message of a platform plugin that failed to start.
std::string platform_failure_text();

} // namespace vx40::config
