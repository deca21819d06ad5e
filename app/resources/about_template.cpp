// Template 100, the About box "A propos de Config".
#include "maker.h"
#include "templates_registry.h"

namespace vx40::config {

namespace {

constexpr ControlTemplate controls[] = {
    // id          kind                 text               x   y   w   h  style
    {IDC_STATIC, ControlKind::Bitmap, "135", 7, 6, 53, 61},
    {IDC_STATIC, ControlKind::Label, kMakerContactBlock, 71, 9, 80, 58},
    {2, ControlKind::PushButton, "Site &Internet", 7, 72, 50, 14},
    {3, ControlKind::PushButton, "Support &technique", 69, 72, 70, 14},
    {IDOK, ControlKind::PushButton, "&OK", 150, 72, 50, 14, DefaultButton},
};

} // namespace

// Caption bar and modal frame, no system menu: no close box.
const DialogTemplate kAboutBox = {
    kAboutTemplate, "A propos de Config", 208, 93, "MS Sans Serif", 8, Caption, controls};

} // namespace vx40::config
