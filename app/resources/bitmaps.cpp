#include "bitmaps.h"

// The pictures are XPM (C source); make_images.py draws them.
#include "bitmap_135.xpm"
#include "bitmap_141.xpm"
#include "bitmap_143.xpm"
#include "icon_128.xpm"

namespace vx40::config {

QPixmap bitmap_resource(int id)
{
    switch (id) {
    case kLogoBitmap:
        return QPixmap(bitmap_135);
    case kRedLampBitmap:
        return QPixmap(bitmap_141);
    case kGreenLampBitmap:
        return QPixmap(bitmap_143);
    case kIconResource:
        return QPixmap(icon_128);
    default:
        return {};
    }
}

QIcon icon_resource(int id) { return QIcon(bitmap_resource(id)); }

} // namespace vx40::config
