#include "window_title.h"

namespace vx40::config {

QString window_title(const QString &caption, const Environment &environment)
{
    return environment.simulated ? caption + QStringLiteral(" (simulation)") : caption;
}

} // namespace vx40::config
