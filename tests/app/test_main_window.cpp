// The main window "Config USB": detection, card list, slot rows, card
// change, leaving, the system menu.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <set>

#include "config_support.h"
#include "main_dialog.h"
#include "open_failure.h"

using namespace vx40::config;
using namespace vx40::config::test;
using Kind = vx40::sim::Exchange::Kind;

namespace {

const char *const kDemoRack = "";

// Collects the text of each name box in the order of kNameBoxes, so that index 0 is slot A and the
// result can be compared whole with a list such as kCard1Names.
QStringList names_shown(const MainDialog &window)
{
    QStringList texts;
    for (int id : kNameBoxes)
        texts.append(find_control<QLineEdit>(window, id)->text());
    return texts;
}

// Works like names_shown() on the description boxes, so the same index in both lists means the
// same slot.
QStringList descriptions_shown(const MainDialog &window)
{
    QStringList texts;
    for (int id : kDescriptionBoxes)
        texts.append(find_control<QLineEdit>(window, id)->text());
    return texts;
}

// Reads every entry of the card list, not the chosen one. The choice is checked apart, through
// currentIndex() and current_card().
QStringList card_items(const MainDialog &window)
{
    QStringList items;
    auto *list = find_control<QComboBox>(window, kCardList);
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

// The cards that were sent a controller reset.
std::set<int> reset_cards(const SimulatedRack &rack)
{
    // A set drops repeats: it tells which cards were reset, not how often or in what order. Every
    // vendor request counts as a reset here, so a new kind of vendor request would upset the tests
    // that use this.
    std::set<int> cards;
    for (const auto &exchange : rack.exchanges_of(Kind::VendorRequest))
        cards.insert(exchange.card);
    return cards;
}

// Gives the count as the text in the box, so callers compare it with "1" or "2" and not with a
// number.
QString count_shown(const MainDialog &window) { return find_control<QLineEdit>(window, kCardCountBox)->text(); }

// What the tests expect for card 1 of kDemoRack, slot A first. The last slot is empty and reads
// "Vide".
const QStringList kCard1Names = {"ML11-16-24", "ML12-16-24", "ML13-24", "ML14-5",
                                 "ML15-8-24", "ML15-16-24", "MQ31", "Vide"};
// Same order as kCard1Names. An empty slot that the card does report reads "Aucun module"; a slot
// past the reported count has the longer text "Aucun module présent".
const QStringList kCard1Descriptions = {
    "16 entrées digitales optoisolées", "16 sorties digitales optoisolées, transistors PNP",
    "8 entrées et 8 sorties digitales optoisolées", "16 entrées et 8 sorties digitales TTL",
    "8 sorties digitales relais", "16 sorties digitales relais",
    "1 voie de comptage incrémental 32 bit diff. ou TTL", "Aucun module"};
// What the tests expect for card 2 of kDemoRack. The order is that of the slots, not of the type
// numbers: MR27 comes before MR24-10.
const QStringList kCard2Names = {"MR21-20", "MR22-05", "MR23", "MR27", "MR24-10", "MR25-20", "MR26", "MQ32"};

// The window opened as the program opens it, with the test's services.
struct OpenedWindow {
    // Opening happens in the constructor, so faults, unplugged cards and flags must be set up
    // before an OpenedWindow is created. Once it exists, the detection and first identification
    // are over and their results can be checked.
    explicit OpenedWindow(TestEnvironment &test) : window(test.environment, info) { window.open_modeless(); }
    // Declared before the window because members are built in this order and destroyed in reverse:
    // the window is given this record and must not outlive it. Tests read it to see the last
    // identification.
    ModuleInfo info{};
    MainDialog window;
};

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies rows to the test of
// the same name. Each test builds its environment, then its rack, then its window, so the window
// is destroyed first, while the other two still exist.
class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Compares captions, hidden controls and positions with fixed values, so a change to the
    // template shows up here.
    void the_window_is_built_from_its_template()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        MainDialog &window = opened.window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Config USB"));
        // The ampersand marks the shortcut letter and is part of text(), so it has to be in the
        // expected strings too.
        const QStringList tests = {"Test &A", "Test &B", "Test &C", "Test &D",
                                   "Test &E", "Test &F", "Test &G", "Test &H"};
        for (int slot = 0; slot < 8; ++slot) {
            auto *button = find_control<QPushButton>(window, kTestButtons[slot]);
            QVERIFY(shown(button));
            QCOMPARE(button->text(), tests[slot]);
        }
        QCOMPARE(find_control<QPushButton>(window, IDOK)->text(), QStringLiteral("&Quitter"));
        // These controls do exist in the window and are merely hidden. IDCANCEL is among them, yet
        // Escape still ends the window with that result.
        for (int hidden : {1000, 1125, 1126, 1002, IDCANCEL})
            QVERIFY(!shown(find_control(window, hidden)));
        // Slot A's name box is 1013, slot B's 1012.
        QVERIFY(find_control(window, 1013)->y() < find_control(window, 1012)->y());
        // The ids run against the order on screen, so position is what is checked: A stands above
        // B, in the same column.
        QCOMPARE(find_control(window, 1013)->x(), find_control(window, 1012)->x());
    }

    // Checks the suffix on the main window and on each of the four kinds of test window it can
    // open.
    void a_simulated_rack_marks_every_title()
    {
        TestEnvironment test;
        // Has to be set before the window is opened, since the title is compared straight after.
        test.environment.simulated = true;
        // One module of each family, in slots A to D, so the first four test buttons open four
        // different windows.
        SimulatedRack rack("ML11-16-24,MR21-20,MR24-10,MQ31");
        OpenedWindow opened(test);
        QCOMPARE(opened.window.windowTitle(), QStringLiteral("Config USB (simulation)"));
        QStringList titles;
        for (int slot = 0; slot < 4; ++slot) {
            // The script must be in place before the click, because the click opens a modal window
            // and does not return until that window has ended. It notes the title while the window
            // is up.
            ModalScript script([&](QWidget &window) { titles.append(window.windowTitle()); });
            QTest::mouseClick(find_control<QPushButton>(opened.window, kTestButtons[slot]), Qt::LeftButton);
            QVERIFY(script.ran());
        }
        QCOMPARE(titles, (QStringList{"Modules digitaux (simulation)", "Modules d'entrées analogiques (simulation)",
                                      "Modules de sorties analogiques (simulation)", "Modules de comptage (simulation)"}));
    }

    // The normal start: two cards found, the first one chosen and identified, and no message
    // shown.
    void two_cards_are_listed_and_card_1_is_shown()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        MainDialog &window = opened.window;
        QCOMPARE(count_shown(window), QStringLiteral("2"));
        QCOMPARE(card_items(window), (QStringList{"VX40 - 1", "VX40 - 2"}));
        // The list counts from 0 and cards from 1, so index 0 is card 1.
        QCOMPARE(find_control<QComboBox>(window, kCardList)->currentIndex(), 0);
        QCOMPARE(window.current_card(), 1);
        QCOMPARE(names_shown(window), kCard1Names);
        QCOMPARE(descriptions_shown(window), kCard1Descriptions);
        // 0x01 is the type code found in slot A for card 1's ML11-16-24. Tests of a card change
        // use it to tell the two cards apart, as card 2 gives 0x11 there.
        QCOMPARE(opened.info.ModuleType[0], 0x01);
        QVERIFY(test.services.messages.empty());
    }

    void one_card_with_two_modules_reported_as_eight_entries()
    {
        TestEnvironment test;
        // A dash leaves slot B empty. Only three slots are named, and the window still fills all
        // eight rows.
        SimulatedRack rack("ML11-8-24,-,MR23");
        OpenedWindow opened(test);
        QCOMPARE(count_shown(opened.window), QStringLiteral("1"));
        QCOMPARE(card_items(opened.window), QStringList{"VX40 - 1"});
        QCOMPARE(names_shown(opened.window),
                 (QStringList{"ML11-8-24", "Vide", "MR23", "Vide", "Vide", "Vide", "Vide", "Vide"}));
        QCOMPARE(descriptions_shown(opened.window)[0], QStringLiteral("8 entrées digitales optoisolées"));
        QCOMPARE(descriptions_shown(opened.window)[1], QStringLiteral("Aucun module"));
        QCOMPARE(descriptions_shown(opened.window)[2], QStringLiteral("8 entrées analogiques en courant 0-20mA"));
    }

    void slots_beyond_the_reported_count_are_empty()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        // The card now claims two modules although more are fitted, so slots C to H must show as
        // empty whatever they hold.
        rack.simulator->report_module_count(1, 2);
        OpenedWindow opened(test);
        QCOMPARE(names_shown(opened.window),
                 (QStringList{"ML11-16-24", "ML12-16-24", "Vide", "Vide", "Vide", "Vide", "Vide", "Vide"}));
        // Index 2 is slot C, the first one past the reported count.
        for (int slot = 2; slot < 8; ++slot)
            QCOMPARE(descriptions_shown(opened.window)[slot], QStringLiteral("Aucun module présent"));
        // The record keeps the count as the card reported it; it is not raised to the eight rows
        // shown.
        QCOMPARE(opened.info.ModuleCount, 2);
    }

    void without_a_card_the_driver_message_ends_the_program()
    {
        TestEnvironment test;
        SimulatedRack no_rack; // the platform's own driver, which finds no card
        OpenedWindow opened(test);
        QCOMPARE(test.services.message_texts(),
                 QStringList{"Problème d'ouverture de driver, veuillez vérifier que le matériel est connecté."});
        // With no card there is nothing to work on, so the window asks to quit by itself after the
        // message. A failed identification, by contrast, leaves it open.
        QVERIFY(opened.window.quit_requested());
        QCOMPARE(opened.window.end_result(), kQuitResult);
        QCOMPARE(card_items(opened.window), QStringList{});
    }

    // A card that the platform's driver found but could not open: the fixed
    // message, then why.
    void a_refused_card_adds_why_to_the_driver_message_data()
    {
        // The columns are the error code, the device it is noted for, and the sentence expected
        // after the fixed message. An empty sentence means that the fixed message stands alone.
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("why");
        const QString found = QStringLiteral("La carte /dev/bus/usb/001/005 a été trouvée mais n'a pas pu être ouverte : ");
        QTest::newRow("no rights") << uint(EACCES) << QStringLiteral("/dev/bus/usb/001/005")
                                   << found + QStringLiteral("droits insuffisants. Installez la règle udev 60-vx40.rules "
                                                             "décrite dans le README (section « Permissions »), puis "
                                                             "débranchez et rebranchez la carte.");
        QTest::newRow("busy") << uint(EBUSY) << QStringLiteral("/dev/bus/usb/001/005")
                              << found + QStringLiteral("elle est occupée par un autre programme. Fermez-le, puis "
                                                        "relancez Config.");
        // A code without a sentence of its own is shown by its number: EIO is 5 on Linux, hence
        // "erreur système 5".
        QTest::newRow("another reason") << uint(EIO) << QStringLiteral("/dev/bus/usb/001/005")
                                        << found + QStringLiteral("erreur système 5.");
        // The code alone is not enough: without a device to name, no explanation is added.
        QTest::newRow("no device named") << uint(EACCES) << QString() << QString();
        QTest::newRow("nothing refused") << 0u << QString() << QString();
    }
    void a_refused_card_adds_why_to_the_driver_message()
    {
        QFETCH(uint, code);
        QFETCH(QString, device);
        QFETCH(QString, why);
        TestEnvironment test;
        SimulatedRack rack("MQ31");
        // Unplugging the only card makes the opening fail, which is what brings up the driver
        // message.
        rack.simulator->unplug(1);
        // The simulated rack does not go through the platform's driver, so the test notes the
        // refusal itself. This must come before the window opens and builds its message.
        vx40::platform::note_open_failure(code, device.toStdString());
        OpenedWindow opened(test);
        // The note lives outside the window and would carry over to the next row. It is dropped
        // before the first comparison because a failing QCOMPARE returns from the test at once.
        vx40::platform::forget_open_failure();
        const QString fixed = QStringLiteral("Problème d'ouverture de driver, veuillez vérifier que le matériel est connecté.");
        // The reason follows the fixed text after a blank line, within one message and not in a
        // second one.
        QCOMPARE(test.services.message_texts(), QStringList{why.isEmpty() ? fixed : fixed + QStringLiteral("\n\n") + why});
        QVERIFY(opened.window.quit_requested());
    }

    void a_failed_identification_at_start_closes_the_cards_one_by_one()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        // Detection still succeeds and only the identification of card 1 fails. That is why the
        // list and the count are filled while the slot rows stay blank.
        rack.simulator->fail_next_read(1, EIO);
        OpenedWindow opened(test);
        QCOMPARE(test.services.message_texts(), QStringList{"Erreur de détection."});
        QCOMPARE(card_items(opened.window), (QStringList{"VX40 - 1", "VX40 - 2"}));
        QCOMPARE(count_shown(opened.window), QStringLiteral("2"));
        // Blank, not "Vide": nothing is known about the slots, which differs from knowing that
        // they are empty.
        QCOMPARE(names_shown(opened.window), QStringList(8, QString()));
        QCOMPARE(descriptions_shown(opened.window), QStringList(8, QString()));
        // The closes are recorded in order, so this checks card 1 before card 2 as well as the
        // number.
        const auto closes = rack.exchanges_of(Kind::Close);
        QCOMPARE(closes.size(), std::size_t{2});
        QCOMPARE(closes[0].card, 1);
        QCOMPARE(closes[1].card, 2);
        QVERIFY(!opened.window.has_ended());
    }

    void choosing_card_2_shows_its_modules()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        MainDialog &window = opened.window;
        // Moving the list is only half of a user's choice; the test then sends the selection
        // change that makes the window act on it.
        find_control<QComboBox>(window, kCardList)->setCurrentIndex(1);
        window.send_selection_change(kCardList);
        QCOMPARE(window.current_card(), 2);
        QCOMPARE(names_shown(window), kCard2Names);
        QCOMPARE(descriptions_shown(window)[0], QStringLiteral("8 entrées analogiques en tension +/-10V"));
        // The same record is filled again for the new card: slot A goes from 0x01 to 0x11, the
        // code of card 2's MR21-20.
        QCOMPARE(opened.info.ModuleType[0], 0x11);
        QVERIFY(test.services.messages.empty());
        // The cards stay open for the tests and are not reset.
        QVERIFY(vx40::core::card_is_open(1) && vx40::core::card_is_open(2));
        QVERIFY(rack.exchanges_of(Kind::VendorRequest).empty());
    }

    void a_failed_identification_on_a_card_change_closes_all_cards()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        MainDialog &window = opened.window;
        // Forgets the exchanges of the start, so that the resets found below come from the card
        // change.
        rack.simulator->clear_exchanges();
        // Armed after the window has opened, so the fault hits the identification of card 2 and
        // not the one at the start.
        rack.simulator->fail_next_read(2, EIO);
        find_control<QComboBox>(window, kCardList)->setCurrentIndex(1);
        window.send_selection_change(kCardList);
        QCOMPARE(test.services.message_texts(), QStringList{"Erreur de détection."});
        QVERIFY(!vx40::core::any_card_open());
        // Both cards are reset, though only card 2 failed to answer.
        QCOMPARE(reset_cards(rack), (std::set<int>{1, 2}));
        // The texts and the record of the last identification stay as they were.
        QCOMPARE(names_shown(window), kCard1Names);
        QCOMPARE(opened.info.ModuleType[0], 0x01);
    }

    void a_failed_detection_on_a_card_change_shows_its_message()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        MainDialog &window = opened.window;
        // With the cards closed and then unplugged, the card change has to open them again and
        // cannot. This fails one stage earlier than the test above, hence the other message.
        VX40_CloseAll();
        rack.simulator->unplug(1);
        rack.simulator->unplug(2);
        find_control<QComboBox>(window, kCardList)->setCurrentIndex(1);
        window.send_selection_change(kCardList);
        QCOMPARE(test.services.message_texts(), QStringList{"Erreur d'ouverture du périphérique."});
        QCOMPARE(card_items(window), (QStringList{"VX40 - 1", "VX40 - 2"}));
        QCOMPARE(names_shown(window), kCard1Names);
        // The change did not succeed, so card 1 stays the current one even though entry 2 was
        // chosen in the list.
        QCOMPARE(window.current_card(), 1);
    }

    void escape_makes_no_library_call()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        rack.simulator->clear_exchanges();
        QTest::keyClick(&opened.window, Qt::Key_Escape);
        QCOMPARE(opened.window.end_result(), IDCANCEL);
        // Escape neither resets nor closes the cards, unlike "&Quitter". The exchanges were
        // cleared just before the key, so an empty list proves it.
        QVERIFY(rack.simulator->exchanges().empty());
    }

    void quitter_resets_and_closes_every_card()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        rack.simulator->clear_exchanges();
        QTest::mouseClick(find_control<QPushButton>(opened.window, IDOK), Qt::LeftButton);
        QCOMPARE(opened.window.end_result(), IDOK);
        // One close for each of the two cards; together with the resets below, both cards get both
        // steps.
        QCOMPARE(rack.exchanges_of(Kind::Close).size(), std::size_t{2});
        QCOMPARE(reset_cards(rack), (std::set<int>{1, 2}));
        QVERIFY(!vx40::core::any_card_open());
    }

    // Enter must reach the same end as a click on IDOK, including the closing of the cards.
    void enter_leaves_like_quitter()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        QTest::keyClick(&opened.window, Qt::Key_Return);
        QCOMPARE(opened.window.end_result(), IDOK);
        QVERIFY(!vx40::core::any_card_open());
    }

    void the_system_menu_opens_the_about_box()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        QMenu *menu = opened.window.system_menu();
        QVERIFY(menu != nullptr);
        const QList<QAction *> actions = menu->actions();
        // Guards the index in the next check: with fewer than two entries, size() - 2 would be
        // negative.
        QVERIFY(actions.size() >= 2);
        QVERIFY(actions[actions.size() - 2]->isSeparator());
        QAction *about = actions.back();
        QCOMPARE(about->text(), QStringLiteral("&A propos de Config..."));
        QCOMPARE(about->data().toInt(), IDM_ABOUTBOX);
        rack.simulator->clear_exchanges();
        QString caption;
        // Return closes the box, which lets trigger() come back. The caption is copied out first
        // and compared after the box has gone.
        ModalScript script([&caption](QWidget &box) {
            caption = box.windowTitle();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        about->trigger();
        QVERIFY(script.ran());
        QCOMPARE(caption, QStringLiteral("A propos de Config"));
        QVERIFY(rack.simulator->exchanges().empty());
        QVERIFY(!opened.window.has_ended());
    }

    void other_system_commands_get_the_default_handling()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        opened.window.send_system_command(0x0020); // an entry nobody handles
        QVERIFY(!opened.window.has_ended());
        // The system menu's close command ends the window as Escape does, with IDCANCEL and not
        // IDOK.
        opened.window.send_system_command(SC_CLOSE);
        QCOMPARE(opened.window.end_result(), IDCANCEL);
    }

    void the_window_carries_the_program_icon()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        QVERIFY(!opened.window.windowIcon().isNull());
    }

    void a_test_button_selects_its_slot()
    {
        TestEnvironment test;
        SimulatedRack rack(kDemoRack);
        OpenedWindow opened(test);
        // Escape ends the test window as soon as it opens; otherwise the click below would not
        // return.
        ModalScript script([](QWidget &test_window) { QTest::keyClick(&test_window, Qt::Key_Escape); });
        QTest::mouseClick(find_control<QPushButton>(opened.window, 1045), Qt::LeftButton);
        QVERIFY(script.ran());
        // Button 1045 belongs to slot 5, and the choice is still there after the test window has
        // closed.
        QCOMPARE(opened.window.selected_slot(), 5);
    }
};

// Makes the application object and runs the slots. The moc include after it is needed because a
// class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
