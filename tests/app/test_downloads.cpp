// The hidden download buttons of the main window and their dialogs.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "config_support.h"
#include "download_eep_dialog.h"
#include "downloading_dialog.h"
#include "main_dialog.h"

using namespace vx40::config;
using namespace vx40::config::test;
using Kind = vx40::sim::Exchange::Kind;

namespace {

// Keeps the order and the duplicates, so a comparison also catches entries that were added twice
// or out of place.
QStringList items_of(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

// Counts by the command number stored in each action, not by its text. An action without data
// reads as 0 and is not counted.
int about_entries(const MainDialog &window)
{
    int found = 0;
    for (const QAction *action : window.system_menu()->actions())
        found += action->data().toInt() == IDM_ABOUTBOX ? 1 : 0;
    return found;
}

// Opens the main dialog without blocking. info comes before window because it is initialised first
// and then passed to window's constructor.
struct OpenedWindow {
    explicit OpenedWindow(TestEnvironment &test) : window(test.environment, info) { window.open_modeless(); }
    ModuleInfo info{};
    MainDialog window;
};

} // namespace

// Time stands still in these tests until test.timers.fire is called, and file choices come from
// test.services, so no real delay or file dialog is involved. Modal windows are driven by a
// ModalScript set up before the command that opens them.
class DownloadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void the_progress_fills_in_25_ticks_and_closes_after_30()
    {
        TestEnvironment test;
        DownloadingDialog progress(test.environment, nullptr);
        progress.open_modeless();
        auto *bar = find_control<QProgressBar>(progress, kProgressBar);
        QCOMPARE(bar->maximum(), 2500);
        QCOMPARE(test.timers.period(progress, kProgressTimer), std::optional<int>(100));
        std::vector<int> positions;
        int ticks = 0;
        // fire gives false once the timer no longer runs, which ends the loop. The limit of 100
        // keeps a timer that never stops from hanging the test; the tick count then fails the
        // check below.
        while (test.timers.fire(progress, kProgressTimer) && ticks < 100) {
            ++ticks;
            positions.push_back(bar->value());
        }
        QCOMPARE(ticks, 30);
        // The bar shows the counter as it was before the tick added 100: tick 1 shows 0 and tick
        // 25 shows 2400. The bar stops at its maximum of 2500 while the counter runs on to 30 x
        // 100 = 3000, where the dialog ends with IDOK.
        QCOMPARE(positions[0], 0);
        QCOMPARE(positions[24], 2400);
        QCOMPARE(positions[25], 2500); // full from the 26th tick
        QCOMPARE(positions[29], 2500);
        QCOMPARE(progress.position_counter(), 3000);
        QCOMPARE(progress.end_result(), IDOK);
        QVERIFY(!test.timers.running(progress, kProgressTimer));
    }

    void the_progress_window_has_no_close_box_and_a_hidden_ok()
    {
        TestEnvironment test;
        DownloadingDialog progress(test.environment, nullptr);
        QCOMPARE(progress.windowTitle(), QStringLiteral("Downloading..."));
        // With neither a close box nor a visible OK button, the window is left to end through its
        // timer, as the test above shows.
        QVERIFY(!(progress.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!shown(find_control(progress, IDOK)));
    }

    void a_confirmed_hex_file_runs_the_progress_then_rebuilds_the_list()
    {
        TestEnvironment test;
        SimulatedRack rack("");
        OpenedWindow opened(test);
        // Queued before the command is sent, since the file is asked for while the command runs.
        // With no answer queued, the request counts as cancelled.
        test.services.file_answers.push_back(QStringLiteral("/tmp/firmware.hex"));
        int ticks = 0;
        // Runs while the progress window is open and fires its timer until it ends. The cast to a
        // reference throws if some other window opened instead.
        ModalScript script([&](QWidget &window) {
            auto &progress = dynamic_cast<DownloadingDialog &>(window);
            while (test.timers.fire(progress, kProgressTimer) && ticks < 100)
                ++ticks;
        });
        opened.window.send_command(1125);
        QVERIFY(script.ran());
        QCOMPARE(ticks, 30);
        QCOMPARE(test.services.file_requests.size(), std::size_t{1});
        const OpenFileRequest &request = test.services.file_requests[0];
        QCOMPARE(request.title, QStringLiteral("Download .hex µC"));
        QCOMPARE(request.filter, QStringLiteral("Fichiers Hex  (*.hex) | *.hex|"));
        QCOMPARE(request.default_extension, QStringLiteral("*.hex"));
        QCOMPARE(request.flags, 0x1004u);
        // Two entries and not four: the list is emptied before it is filled again.
        QCOMPARE(items_of(*find_control<QComboBox>(opened.window, kCardList)),
                 (QStringList{"VX40 - 1", "VX40 - 2"}));
        // The system menu, unlike the card list, is not emptied: one entry dates from the opening
        // and one from the rebuild.
        QCOMPARE(about_entries(opened.window), 2);
        QVERIFY(!opened.window.has_ended());

        // The request was consumed: the next initialisation asks for no file.
        opened.window.send_command(1126);
        QCOMPARE(test.services.file_requests.size(), std::size_t{2});
        QCOMPARE(test.services.file_requests[1].title, QStringLiteral("Download .iic EEP boot"));
    }

    void a_cancelled_iic_file_skips_the_progress_but_rebuilds_the_list()
    {
        TestEnvironment test;
        SimulatedRack rack("");
        OpenedWindow opened(test);
        // Does nothing to a window; it is there only to record whether one appeared.
        ModalScript script([](QWidget &) {});
        opened.window.send_command(1126); // the recorder cancels
        QCOMPARE(test.services.file_requests.size(), std::size_t{1});
        QCOMPARE(test.services.file_requests[0].filter, QStringLiteral("Fichiers I²c  (*.iic) | *.iic|"));
        QCOMPARE(test.services.file_requests[0].default_extension, QStringLiteral("*.iic"));
        QCOMPARE(items_of(*find_control<QComboBox>(opened.window, kCardList)),
                 (QStringList{"VX40 - 1", "VX40 - 2"}));
        // Lets the event loop run a little, so that a progress window opened late would still
        // reach the script before the check.
        QTest::qWait(50);
        QVERIFY(!script.ran());
    }

    void the_eep_dialog_lists_the_catalogue_and_describes_the_choice()
    {
        TestEnvironment test;
        DownloadEepDialog choice(test.environment, nullptr);
        choice.open_modeless();
        QCOMPARE(choice.windowTitle(), QStringLiteral("Download EEP"));
        auto *combo = find_control<QComboBox>(choice, kModuleChoice);
        auto *description = find_control<QLineEdit>(choice, kModuleDescription);
        const QStringList items = items_of(*combo);
        // Entry 0 is a prompt and entry 1 the empty slot, so real modules start at index 2.
        QCOMPARE(items.size(), 21);
        QCOMPARE(items[0], QStringLiteral("Choix module"));
        QCOMPARE(items[1], QStringLiteral("Vide"));
        QCOMPARE(items[2], QStringLiteral("ML11-16-24"));
        QCOMPARE(items[20], QStringLiteral("MQ34"));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(description->text(), QStringLiteral("Aucun module selectionné"));

        // Each step expects a text different from the one before, so a description that failed to
        // update is noticed. The last step goes back to the prompt at index 0.
        const std::pair<int, const char *> choices[] = {
            {2, "16 entrées digitales optoisolées"},
            {1, "Aucun module"},
            {17, "1 voie de comptage incrémental 32 bit diff. ou TTL"},
            {0, "Aucun module selectionné"},
        };
        for (const auto &[entry, text] : choices) {
            combo->setCurrentIndex(entry);
            choice.send_selection_change(kModuleChoice);
            QCOMPARE(description->text(), QString::fromUtf8(text));
        }
        combo->setCurrentIndex(2);
        choice.send_selection_change(kModuleChoice);
        // The load button must leave both the description and the dialog as they are; it is OK
        // that ends the dialog.
        QTest::mouseClick(find_control<QPushButton>(choice, kLoadButton), Qt::LeftButton);
        QCOMPARE(description->text(), QStringLiteral("16 entrées digitales optoisolées"));
        QVERIFY(!choice.has_ended());
        QTest::mouseClick(find_control<QPushButton>(choice, IDOK), Qt::LeftButton);
        QCOMPARE(choice.end_result(), IDOK);
    }

    void load_eeprom_adds_a_set_of_entries_and_closes_card_1()
    {
        TestEnvironment test;
        SimulatedRack rack("ML14-5");
        OpenedWindow opened(test);
        // Run twice to show that entries pile up: one at the opening and one for each use make the
        // three "VX40 - 1" checked after the loop. The second use also starts with card 1 closed
        // by the first.
        for (int use = 0; use < 2; ++use) {
            // Built anew for each use, so that script.ran() speaks of this use's window only.
            ModalScript script([](QWidget &window) { QTest::keyClick(&window, Qt::Key_Return); });
            // Forgets the exchanges of the opening and of the previous use; otherwise the count of
            // two vendor requests would include older ones.
            rack.simulator->clear_exchanges();
            opened.window.send_command(1000);
            QVERIFY(script.ran());
            // Card 1 is reset and closed at the end.
            const auto resets = rack.exchanges_of(Kind::VendorRequest);
            QCOMPARE(resets.size(), std::size_t{2});
            QCOMPARE(resets[0].card, 1);
            QVERIFY(!vx40::core::card_is_open(1));
        }
        QCOMPARE(items_of(*find_control<QComboBox>(opened.window, kCardList)),
                 (QStringList{"VX40 - 1", "VX40 - 1", "VX40 - 1"}));
        // The slot texts still describe the rack after both uses, though card 1 has been closed.
        QCOMPARE(find_control<QLineEdit>(opened.window, 1013)->text(), QStringLiteral("ML14-5"));
        QCOMPARE(find_control<QLineEdit>(opened.window, 1012)->text(), QStringLiteral("Vide"));
        QVERIFY(test.services.messages.empty());
    }

    void load_eeprom_without_a_card_changes_nothing_but_the_refresh()
    {
        TestEnvironment test;
        SimulatedRack rack("ML14-5");
        OpenedWindow opened(test);
        // Closes the cards first, so that the command cannot go on with one already open, and then
        // unplugs card 1 so that opening it again fails.
        VX40_CloseAll();
        rack.simulator->unplug(1);
        ModalScript script([](QWidget &window) { QTest::keyClick(&window, Qt::Key_Escape); });
        opened.window.send_command(1000);
        QVERIFY(script.ran());
        // No entry is added, unlike the test above, and the missing card raises no message either.
        QCOMPARE(items_of(*find_control<QComboBox>(opened.window, kCardList)), QStringList{"VX40 - 1"});
        QVERIFY(test.services.messages.empty());
    }
};

// The moc code of a class defined in a .cpp file must be included in that same file, after the
// class.
QTEST_MAIN(DownloadTest)
#include "test_downloads.moc"
