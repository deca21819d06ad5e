// Drawing as the templates mean it on Windows, at any device-pixel ratio
// (this program also runs with QT_SCALE_FACTOR=2): group boxes with the
// frame through the title, lamps without their grey corners and crisp, edit
// boxes that show a long text from its first character.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include "bitmaps.h"
#include "config_support.h"
#include "group_box.h"
#include "picture_control.h"
#include "templates.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

constexpr int kWindows[] = {kAboutTemplate,       kMainTemplate,          kDownloadEepTemplate,
                            kDigitalTestTemplate, kAnalogInputTemplate,   kCounterTestTemplate,
                            kAnalogOutputTemplate, kDownloadingTemplate};

// The colour (as 0xAARRGGBB) of a point given in the widget's own
// coordinates, read from a picture in device pixels.
QRgb colour_at(const QImage &picture, qreal ratio, QPoint at)
{
    return picture.pixel(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)));
}

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void group_frames_run_through_their_titles_data()
    {
        QTest::addColumn<int>("window");
        for (int id : kWindows)
            QTest::addRow("template %d", id) << id;
    }
    void group_frames_run_through_their_titles()
    {
        QFETCH(int, window);
        TestEnvironment test;
        Dialog dialog(dialog_template(window), test.environment, nullptr);
        dialog.show();
        const auto &controls = dialog_template(window).controls;
        const auto groups = dialog.findChildren<GroupBox *>();
        QCOMPARE(groups.size(), std::count_if(controls.begin(), controls.end(), [](const ControlTemplate &item) {
                     return item.kind == ControlKind::GroupBox;
                 }));
        for (GroupBox *group : groups) {
            const QRect title = group->title_rect();
            QVERIFY(group->rect().contains(title));
            QVERIFY2(std::abs(group->frame_top() - title.center().y()) <= 1, qPrintable(group->title()));
            // The controls that the template puts inside the group stand
            // below its frame's top edge, none crossed by it.
            const QRect frame = group->geometry().adjusted(0, group->frame_top(), 0, 0);
            for (QWidget *control : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (control == group || control->isWindow() || !group->geometry().contains(control->geometry()))
                    continue;
                QVERIFY2(control->geometry().top() > frame.top(),
                         qPrintable(control->objectName() + QStringLiteral(" under ") + group->title()));
            }
            // The line is drawn where it is said to be, and not across the title.
            const QImage picture = group->grab().toImage();
            const qreal ratio = picture.devicePixelRatio();
            const QRgb background = group->palette().color(QPalette::Window).rgb();
            QCOMPARE(colour_at(picture, ratio, QPoint(title.right() + 4, group->frame_top())),
                     group->palette().color(QPalette::Dark).rgb());
            QCOMPARE(colour_at(picture, ratio, QPoint(title.left() - 1, group->frame_top())), background);
            QCOMPARE(colour_at(picture, ratio, QPoint(title.right() + 4, group->frame_top() - 2)), background);
        }
    }

    void the_main_windows_column_titles_stand_inside_the_frame()
    {
        TestEnvironment test;
        Dialog dialog(dialog_template(kMainTemplate), test.environment, nullptr);
        auto groups = dialog.findChildren<GroupBox *>();
        QCOMPARE(groups.size(), 1);
        const int line = groups[0]->geometry().top() + groups[0]->frame_top();
        for (int id : {1038, 1039}) // "Nom", "Description"
            QVERIFY(find_control(dialog, id)->geometry().top() > line);
    }

    void lamps_lose_their_grey_corners_and_stay_crisp_data()
    {
        QTest::addColumn<int>("bitmap");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("red") << kRedLampBitmap << QColor(0xFF, 0x00, 0x00);
        QTest::newRow("green") << kGreenLampBitmap << QColor(0x00, 0xFF, 0x00);
    }
    void lamps_lose_their_grey_corners_and_stay_crisp()
    {
        QFETCH(int, bitmap);
        QFETCH(QColor, fill);
        const QImage image = bitmap_resource(bitmap).toImage();
        QCOMPARE(image.size(), QSize(10, 10));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // a corner of the 8 x 8 lamp
        QCOMPARE(image.pixelColor(9, 9).alpha(), 0); // beside it
        QCOMPARE(image.pixel(4, 4), fill.rgb());
        QCOMPARE(image.pixel(0, 3), qRgb(0, 0, 0));

        // Drawn on the window's background, at the screen's ratio: every
        // device pixel is the background, the outline or the fill.
        QWidget window;
        window.resize(40, 40);
        auto *lamp = new PictureControl(bitmap_resource(bitmap), &window);
        lamp->move(10, 10);
        window.show();
        const QImage drawn = lamp->grab().toImage();
        const qreal ratio = drawn.devicePixelRatio();
        QCOMPARE(drawn.size(), QSize(qRound(10 * ratio), qRound(10 * ratio)));
        const QRgb background = window.palette().color(QPalette::Window).rgb();
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb seen = drawn.pixel(x, y);
                QVERIFY2(seen == background || seen == qRgb(0, 0, 0) || seen == fill.rgb(),
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(seen, 8, 16).arg(x).arg(y)));
            }
        QCOMPARE(colour_at(drawn, ratio, QPoint(9, 9)), background);
        QCOMPARE(colour_at(drawn, ratio, QPoint(4, 4)), fill.rgb());
    }

    void an_edit_box_shows_a_long_text_from_its_first_character()
    {
        TestEnvironment test;
        Dialog dialog(dialog_template(kMainTemplate), test.environment, nullptr);
        dialog.show();
        auto *box = find_control<QLineEdit>(dialog, 1013); // 50 units wide
        const QString text = QStringLiteral("-0.0512820512820511 and then a good deal more");
        dialog.set_control_text(1013, text);
        QString seen = visible_text(box);
        QVERIFY2(seen.size() >= 4 && text.startsWith(seen), qPrintable(seen));
        QVERIFY(seen.size() < text.size());
        dialog.set_control_text(1013, QStringLiteral("x") + text); // again, on a later update
        seen = visible_text(box);
        QVERIFY2(seen.startsWith(QStringLiteral("x-0.0")), qPrintable(seen));
    }
};

QTEST_MAIN(DrawingTest)
#include "test_drawing.moc"
