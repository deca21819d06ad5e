// Dialog units, the measure of dialog templates, from the dialog font as
// Windows computes them: horizontally a quarter of the font's average
// character width (over the 52 letters A-Z a-z), vertically an eighth of its
// height.
#pragma once

#include <QFont>
#include <QRect>

namespace vx40::config {

struct DialogBaseUnits {
    int x; // average character width, pixels
    int y; // character height, pixels
};

DialogBaseUnits dialog_base_units(const QFont &font);

QRect dialog_units_to_pixels(const DialogBaseUnits &units, int x, int y, int width, int height);

// The font of a template: "MS Sans Serif" (the classic dialog face) and any
// face the system lacks become the system's sans-serif font at that size.
QFont dialog_font(const char *face, int point_size);

} // namespace vx40::config
