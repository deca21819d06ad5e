// A static picture control: a bitmap shown at its size in pixels of the
// template's scale, kept crisp whatever the screen's device-pixel ratio.
// The bitmap's pixels are enlarged as whole squares to the next whole
// ratio and only then brought to the screen's, so that no edge blurs.
#pragma once

#include <QLabel>

namespace vx40::config {

class PictureControl final : public QLabel {
public:
    PictureControl(const QPixmap &picture, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap enlarged_;    // the picture in whole squares of pixels
    int enlarged_by_ = 0; // of that many pixels a side
};

} // namespace vx40::config
