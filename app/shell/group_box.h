// A group box drawn as Windows draws one from a dialog template: the frame's
// top edge runs through the middle of the title's line, and the title stands
// inside the group's rectangle, at its top, on the window's background. Qt's
// own group box puts the title above the frame and pushes the frame down,
// across the controls that the template places just below the title.
#pragma once

#include <QGroupBox>

namespace vx40::config {

class GroupBox final : public QGroupBox {
public:
    GroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

    // Where the frame's top edge runs, in the box's coordinates.
    int frame_top() const;
    // Where the title is drawn, in the box's coordinates (empty without one).
    QRect title_rect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vx40::config
