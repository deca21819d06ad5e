#include "bitmaps.h"

#include <QBitmap>

// The pictures are XPM (C source); make_images.py draws them.
#include "bitmap_135.xpm"
#include "bitmap_141.xpm"
#include "bitmap_143.xpm"
#include "icon_128.xpm"

namespace vx40::config {

namespace {

// The lamps' corners are the classic dialog grey, which matched the
// window's background on Windows: on any other background they are left out.
QPixmap lamp(const char *const *image)
{
    QPixmap pixmap(image);
    pixmap.setMask(pixmap.createMaskFromColor(QColor(0xC0, 0xC0, 0xC0)));
    return pixmap;
}

} // namespace

QPixmap bitmap_resource(int id)
{
    switch (id) {
    case kLogoBitmap:
        return QPixmap(bitmap_135);
    case kRedLampBitmap:
        return lamp(bitmap_141);
    case kGreenLampBitmap:
        return lamp(bitmap_143);
    case kIconResource:
        return QPixmap(icon_128);
    default:
        return {};
    }
}

QIcon icon_resource(int id) { return QIcon(bitmap_resource(id)); }

} // namespace vx40::config
