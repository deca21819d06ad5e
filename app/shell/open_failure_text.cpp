/*
 * Turns the library's record of a failed opening into a French explanation. with_open_failure
 * fetches the code and device, and open_failure_paragraph words them according to the kind of
 * refusal.
 */
#include "open_failure_text.h"

#include <cerrno>

#include "vx40.h"

namespace vx40::config {

namespace {

enum class Refusal { Rights, Busy, Other };

// System codes differ by platform, Windows error numbers against errno values, so they are reduced
// here to the kinds that have their own advice.
Refusal refusal_of(uint32_t code)
{
#if defined(_WIN32)
    constexpr uint32_t kAccessDenied = 5, kSharingViolation = 32, kBusy = 170;
    if (code == kAccessDenied)
        return Refusal::Rights;
    if (code == kSharingViolation || code == kBusy)
        return Refusal::Busy;
#else
    if (code == EACCES || code == EPERM)
        return Refusal::Rights;
    if (code == EBUSY)
        return Refusal::Busy;
#endif
    return Refusal::Other;
}

} // namespace

QString open_failure_paragraph(uint32_t system_code, const QString &device)
{
    // Without both a code and a device there is nothing to explain, and with_open_failure shows
    // the fixed message alone.
    if (system_code == 0 || device.isEmpty())
        return {};
    const QString opening = QStringLiteral("La carte %1 a été trouvée mais n'a pas pu être ouverte : ").arg(device);
    switch (refusal_of(system_code)) {
    case Refusal::Rights:
        return opening + QStringLiteral("droits insuffisants. Installez la règle udev 60-vx40.rules décrite "
                                        "dans le README (section « Permissions »), puis débranchez et "
                                        "rebranchez la carte.");
    case Refusal::Busy:
        return opening + QStringLiteral("elle est occupée par un autre programme. Fermez-le, puis relancez "
                                        "Config.");
    case Refusal::Other:
        break;
    }
    // Reached by codes without advice of their own; code 19 ends in "erreur système 19.".
    return opening + QStringLiteral("erreur système %1.").arg(system_code);
}

QString with_open_failure(const char *message)
{
    // Zeroed so that the name reads as empty if the library writes nothing into it.
    char device[64] = {};
    const uint32_t code = VX40_LastOpenFailure(device, sizeof device);
    const QString paragraph = open_failure_paragraph(code, QString::fromLocal8Bit(device));
    const QString text = QString::fromUtf8(message);
    return paragraph.isEmpty() ? text : text + QStringLiteral("\n\n") + paragraph;
}

} // namespace vx40::config
