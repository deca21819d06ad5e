#include "group_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace vx40::config {

namespace {

// The title's distance from the frame's left edge, and the background
// margin on either side of it, as the Windows button control has them.
constexpr int kTitleIndent = 7;
constexpr int kTitleMargin = 1;

} // namespace

int GroupBox::frame_top() const { return QFontMetrics(font()).height() / 2 - 1; }

QRect GroupBox::title_rect() const
{
    if (title().isEmpty())
        return {};
    const QFontMetrics metrics(font());
    const QRect text = metrics.boundingRect(QRect(0, 0, width(), height()), Qt::TextShowMnemonic, title());
    return {kTitleIndent, 0, std::min(text.width(), width() - 2 * kTitleIndent), metrics.height()};
}

void GroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An etched frame: a shadow line with a light line inside and below it.
    const QRect frame = rect().adjusted(0, frame_top(), -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));

    const QRect text = title_rect();
    if (text.isEmpty())
        return;
    painter.fillRect(text.adjusted(-kTitleMargin, 0, kTitleMargin, 0), palette().color(backgroundRole()));
    style()->drawItemText(&painter, text, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), foregroundRole());
}

} // namespace vx40::config
