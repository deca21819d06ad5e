// The About box: contact block, the two links and their failure messages.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "about_dialog.h"
#include "config_support.h"
#include "maker.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

// Opens the About box on recording services, presses its buttons or keys, and reads back which
// targets it asked the platform to open and which messages it showed. Nothing leaves the test: the
// services only note a request and give the scripted answer. The box is opened modelessly, so a
// test keeps control after each press and can ask whether the box has ended.
QString contact_block(const AboutDialog &box)
{
    // The block is recognised by its version line. If no label has one, the result is empty, which
    // splits into a single line and fails the caller's count of seven.
    for (const QLabel *label : box.findChildren<QLabel *>())
        if (label->text().contains(QStringLiteral("Version")))
            return label->text();
    return {};
}

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void the_box_shows_logo_contact_block_and_version()
    {
        TestEnvironment test;
        AboutDialog box(test.environment, nullptr);
        box.open_modeless();
        QCOMPARE(box.windowTitle(), QStringLiteral("A propos de Config"));
        const QStringList lines = contact_block(box).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 7);
        // An empty line sets the version, last of the seven, apart from the five lines before it.
        QCOMPARE(lines[5], QString());
        QCOMPARE(lines[6], QStringLiteral("Version 1.1"));
        const QLabel *logo = box.findChild<QLabel *>(QStringLiteral("static0"));
        QVERIFY(logo != nullptr);
        QCOMPARE(logo->pixmap().size(), QSize(80, 99));
        // The ampersand marks the letter that serves as keyboard shortcut and belongs to the
        // button's text.
        QCOMPARE(find_control<QPushButton>(box, 2)->text(), QStringLiteral("Site &Internet"));
        QCOMPARE(find_control<QPushButton>(box, 3)->text(), QStringLiteral("Support &technique"));
        // No system menu, so no close box.
        QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void the_links_go_to_the_makers_addresses()
    {
        TestEnvironment test;
        AboutDialog box(test.environment, nullptr);
        box.open_modeless();
        QTest::mouseClick(find_control<QPushButton>(box, 2), Qt::LeftButton);
        QTest::mouseClick(find_control<QPushButton>(box, 3), Qt::LeftButton);
        QCOMPARE(test.services.shell_targets,
                 (std::vector<QString>{QString::fromUtf8(kMakerWebSite), QString::fromUtf8(kMakerSupportMail)}));
        // The comparison above only proves that button and constant agree, so the beginning of the
        // mail link is pinned here as well.
        QVERIFY(QString::fromUtf8(kMakerSupportMail).startsWith(QStringLiteral("mailto:Support technique Darnel <")));
        QVERIFY(test.services.messages.empty());
        QVERIFY(!box.has_ended());
    }

    void a_link_nobody_takes_shows_its_message_and_the_box_stays_data()
    {
        // The numbers are the control ids of the two link buttons.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("web site") << 2 << QStringLiteral("Impossible d'accéder à l'url spécifiée.");
        QTest::newRow("support") << 3
                                 << QStringLiteral("Impossible d'accéder à votre client de courrier électronique.");
    }
    void a_link_nobody_takes_shows_its_message_and_the_box_stays()
    {
        QFETCH(int, button);
        QFETCH(QString, message);
        TestEnvironment test;
        // The request is still recorded, but reported as failed.
        test.services.shell_answer = false;
        AboutDialog box(test.environment, nullptr);
        box.open_modeless();
        QTest::mouseClick(find_control<QPushButton>(box, button), Qt::LeftButton);
        // Comparing the whole list also proves that the message appears only once.
        QCOMPARE(test.services.messages, (std::vector<Message>{{message, MessageIcon::Warning}}));
        QVERIFY(!box.has_ended());
    }

    void escape_opens_the_web_site_and_ok_closes()
    {
        TestEnvironment test;
        AboutDialog box(test.environment, nullptr);
        box.open_modeless();
        // Escape acts as button 2, which in this box is the web site link, so it opens the site
        // and leaves the box open.
        QTest::keyClick(&box, Qt::Key_Escape);
        QCOMPARE(test.services.shell_targets, std::vector<QString>{QString::fromUtf8(kMakerWebSite)});
        QVERIFY(!box.has_ended());
        // The same box takes Return afterwards, which shows that Escape has not ended it.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.end_result(), IDOK);
    }
};

QTEST_MAIN(AboutTest)
#include "test_about.moc"
