/*
 * Decides from the arguments and the environment whether Qt can be expected to open a window, and
 * words the French error when it cannot. missing_display first works out which platform plugins
 * are requested, then looks for a display that one of them could use. It only checks for signs of
 * a display and connects to nothing, so a plugin may still fail to start. PlatformStartGuard
 * covers that later stage by replacing Qt's message handler for as long as it lives.
 */
#include "display_check.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace vx40::config {

namespace {

const char *const kAdvice = " Lancez vx40-config dans une session graphique (ou par « ssh -X ») ; sans écran, "
                            "l'outil « vx40 » teste les cartes en ligne de commande.";

#if !defined(_WIN32) && !defined(__APPLE__)
// Keeps empty pieces and returns at least one, so a non-empty request never gives an empty list.
// For "wayland;xcb" the separator is at 7 and the next search starts at 8; on the last piece
// substr cuts the oversized length at the end of the text.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto at = text.find(separator, from);
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// A variable that is defined but empty counts as not set.
bool set(const EnvironmentLookup &environment, const char *name)
{
    const auto value = environment(name);
    return value && !value->empty();
}

bool wayland_socket_exists(const EnvironmentLookup &environment)
{
    if (set(environment, "WAYLAND_DISPLAY"))
        return true;
    // Without WAYLAND_DISPLAY a client connects to "wayland-0".
    const auto runtime = environment("XDG_RUNTIME_DIR");
    // With an error code, exists() reports a failed lookup as false instead of throwing.
    std::error_code error;
    return runtime && !runtime->empty() && std::filesystem::exists(std::filesystem::path(*runtime) / "wayland-0", error);
}

// The platform plugins Qt will try: "-platform NAME" first, then
// QT_QPA_PLATFORM; empty for Qt's own choice. "wayland;xcb" tries both;
// "xcb:option" is the plugin xcb.
std::vector<std::string> requested_platforms(const std::vector<std::string> &arguments,
                                             const EnvironmentLookup &environment)
{
    std::string request;
    if (const auto variable = environment("QT_QPA_PLATFORM"))
        request = *variable;
    // An argument overrides the variable, and the last one given wins. The bound i + 1 skips a
    // final "-platform" that has no value after it.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            request = arguments[i + 1];
    std::vector<std::string> names;
    if (request.empty())
        return names;
    for (const std::string &entry : split(request, ';'))
        names.push_back(entry.substr(0, entry.find(':')));
    return names;
}

#endif

} // namespace

std::optional<std::string> missing_display(const std::vector<std::string> &arguments,
                                           const EnvironmentLookup &environment)
{
#if defined(_WIN32) || defined(__APPLE__)
    // The desktop is always there for a program that the user starts.
    (void)arguments;
    (void)environment;
    return std::nullopt;
#else
    const std::vector<std::string> platforms = requested_platforms(arguments, environment);
    if (platforms.empty()) {
        if (set(environment, "DISPLAY") || wayland_socket_exists(environment))
            return std::nullopt;
        return std::string("aucun affichage : ni DISPLAY (X11) ni WAYLAND_DISPLAY (Wayland) n'est défini.") + kAdvice;
    }
    // One usable entry is enough, because the list names alternatives.
    for (const std::string &platform : platforms) {
        if (platform == "xcb") {
            if (set(environment, "DISPLAY"))
                return std::nullopt;
        } else if (platform.starts_with("wayland")) {
            if (wayland_socket_exists(environment))
                return std::nullopt;
        } else {
            // Nothing is known here about what other plugins need, so they are let through to Qt.
            return std::nullopt;
        }
    }
    // Reached only when every entry is xcb or a wayland name and none found its display, so the
    // variable follows from the first: "wayland;xcb" reports WAYLAND_DISPLAY.
    const std::string &first = platforms.front();
    return "aucun affichage pour le module « " + first + " » de Qt : " +
           (first == "xcb" ? "DISPLAY" : "WAYLAND_DISPLAY") + " n'est pas défini." + kAdvice;
#endif
}

std::optional<std::string> process_environment(const char *name)
{
    const char *value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::string platform_failure_text()
{
    return std::string("impossible d'ouvrir l'affichage : aucun module d'affichage de Qt n'a pu démarrer "
                       "(vérifiez DISPLAY ou WAYLAND_DISPLAY, et QT_QPA_PLATFORM).") +
           kAdvice;
}

namespace {

void guard_messages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Returning from a fatal message would let Qt abort the program, so the process ends here.
    // _Exit runs no destructors or exit handlers, hence the explicit flush before it.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "vx40-config : %s\n", platform_failure_text().c_str());
        std::fflush(stderr);
        std::_Exit(2);
    }
    if (context.category != nullptr && std::string_view(context.category).starts_with("qt.qpa"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

// The handler is global to the process; the one it replaces is kept so that the destructor can put
// it back.
PlatformStartGuard::PlatformStartGuard() : previous_(qInstallMessageHandler(guard_messages)) {}

PlatformStartGuard::~PlatformStartGuard() { qInstallMessageHandler(previous_); }

} // namespace vx40::config
