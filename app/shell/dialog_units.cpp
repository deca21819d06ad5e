/*
 * Measures a font to get its base units, and scales template coordinates by them into pixels.
 */
#include "dialog_units.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

namespace vx40::config {

namespace {

// Windows' MulDiv: a * b / c rounded to the nearest integer.
int mul_div(int a, int b, int c) { return (a * b + c / 2) / c; }

} // namespace

DialogBaseUnits dialog_base_units(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The halving comes last so that the average is rounded: letters totalling 338 pixels give 13,
    // then 14 / 2 = 7 for an average of 6.5.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect dialog_units_to_pixels(const DialogBaseUnits &units, int x, int y, int width, int height)
{
    return {mul_div(x, units.x, 4), mul_div(y, units.y, 8), mul_div(width, units.x, 4),
            mul_div(height, units.y, 8)};
}

QFont dialog_font(const char *face, int point_size)
{
    QFont font(QString::fromUtf8(face));
    if (QString::fromUtf8(face) == QLatin1String("MS Sans Serif") ||
        !QFontInfo(font).exactMatch())
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Set after the possible replacement, so the requested size applies to whichever font was
    // kept.
    font.setPointSize(point_size);
    return font;
}

} // namespace vx40::config
