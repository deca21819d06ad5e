#include "picture_control.h"

#include <QPainter>

#include <cmath>

namespace vx40::config {

PictureControl::PictureControl(const QPixmap &picture, QWidget *parent) : QLabel(parent)
{
    setPixmap(picture);
    // A picture control takes the size of its bitmap.
    resize(picture.size());
}

void PictureControl::paintEvent(QPaintEvent *)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const int whole = std::max(1, static_cast<int>(std::ceil(ratio - 0.01)));
    if (whole != enlarged_by_) {
        enlarged_ = picture.scaled(picture.size() * whole, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        enlarged_by_ = whole;
    }
    // Down from the whole ratio to the screen's: a fraction of a pixel at
    // the squares' edges, never a blur across the picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(whole - ratio) > 0.01);
    painter.drawPixmap(QRect(QPoint(0, 0), picture.size()), enlarged_);
}

} // namespace vx40::config
