/*
 * Finds a dialog template by its resource id with a linear search, and throws when the id is
 * unknown.
 */
#include "templates_registry.h"

#include <stdexcept>

namespace vx40::config {

const DialogTemplate &dialog_template(int id)
{
    // A new template must be added to this list too, or its id throws.
    for (const DialogTemplate *known : {&kAboutBox, &kMainWindow, &kDownloadEep, &kDownloading, &kDigitalTest,
                                          &kAnalogInputTest, &kAnalogOutputTest, &kCounterTest})
        if (known->id == id)
            return *known;
    throw std::out_of_range("no dialog template with this id");
}

} // namespace vx40::config
