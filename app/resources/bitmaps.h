// The program's pictures by resource id: 135 the maker's logo, 141 the red
// lamp, 143 the green lamp, 128 the program's icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace vx40::config {

inline constexpr int kIconResource = 128;
inline constexpr int kLogoBitmap = 135;
inline constexpr int kRedLampBitmap = 141;
inline constexpr int kGreenLampBitmap = 143;

// A null pixmap for an unknown id.
QPixmap bitmap_resource(int id);
QIcon icon_resource(int id);

} // namespace vx40::config
