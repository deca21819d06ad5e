// vx40-config: the test program of the VX40 cards. Its only window is the
// modal main window; the program ends when it closes.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "display_check.h"
#include "french_texts.h"
#include "main_dialog.h"
#include "qt_platform_services.h"
#include "simulated_rack.h"
#include "vx40.h"
#include "vx40_sim.h"
#include "vx40_support/version_report.h"

using namespace vx40::config;

namespace {

std::vector<std::string> arguments_of(int argc, char **argv)
{
    return {argv + 1, argv + argc};
}

} // namespace

int main(int argc, char **argv)
{
    // Our own options first, before any display is needed.
    const CommandLine options = parse_command_line(arguments_of(argc, argv));
    if (options.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(vx40::support::version_report("vx40-config", VX40_CONFIG_VERSION).c_str(), stdout);
        return 0;
    }
    if (options.simulated_rack) {
        if (const std::string refused = install_simulated_rack(*options.simulated_rack); !refused.empty()) {
            std::fprintf(stderr, "vx40-config : %s\n", refused.c_str());
            return 2;
        }
    }
    if (const auto missing = missing_display(arguments_of(argc, argv), process_environment)) {
        std::fprintf(stderr, "vx40-config : %s\n", missing->c_str());
        return 2;
    }

    std::optional<PlatformStartGuard> starting(std::in_place);
    QApplication application(argc, argv);
    starting.reset();
    if (!install_french_texts(application))
        std::fprintf(stderr, "vx40-config : les traductions françaises de Qt (qtbase_fr) manquent dans %s ; "
                             "les textes propres à Qt restent en anglais.\n",
                     qPrintable(qt_translations_folder()));
    // Qt has taken its own options out of argv; what is left must be ours.
    const CommandLine rest = parse_command_line(arguments_of(argc, argv));
    if (!rest.unrecognised.empty()) {
        std::fprintf(stderr, "vx40-config : option inconnue « %s » (voir --help)\n",
                     rest.unrecognised.front().c_str());
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("vx40-config"));
    QApplication::setDesktopFileName(QStringLiteral("vx40-config"));

    QtPlatformServices services;
    QtWindowTimers timers;
    Environment environment{services, timers, options.simulated_rack.has_value()};
    ModuleInfo last_module_info{};
    MainDialog window(environment, last_module_info);
    window.mark_simulated(options.simulated_rack.has_value());
    if (options.recorder)
        // Once the main window has detected the cards and runs.
        QTimer::singleShot(0, &window, [&window] { window.open_recorder(); });
    window.run_modal();
    // Cards still open are closed when the library unloads.
    return 0;
}
