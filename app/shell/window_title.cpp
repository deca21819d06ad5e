/*
 * Appends the simulation mark to a caption; the Environment overload only picks out the flag and
 * delegates.
 */
#include "window_title.h"

namespace vx40::config {

QString window_title(const QString &caption, const Environment &environment)
{
    return window_title(caption, environment.simulated);
}

QString window_title(const QString &caption, bool simulated)
{
    return simulated ? caption + QStringLiteral(" (simulation)") : caption;
}

} // namespace vx40::config
