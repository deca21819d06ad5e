// "Test &A" .. "Test &H": the test window by type code, and what it is given.
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cerrno>

#include "analog_input_dialog.h"
#include "analog_output_dialog.h"
#include "config_support.h"
#include "counter_test_dialog.h"
#include "digital_test_dialog.h"
#include "main_dialog.h"
#include "test_dispatch.h"

using namespace vx40::config;
using namespace vx40::config::test;

// Registers the enum with Qt's meta-type system, which addColumn and QFETCH need to carry it
// through the test table. The macro has to stand outside any namespace and before the first such
// use.
Q_DECLARE_METATYPE(vx40::config::TestWindow)

namespace {

// What the window that opened was given, and its caption.
struct Opened {
    QString caption;
    ModuleUnderTest module;
};

// Tries the four dialog classes in turn, since each carries its own module member. The module is
// returned by value, so it outlives the dialog; any other window gives nullopt.
std::optional<ModuleUnderTest> module_of(QWidget &window)
{
    if (auto *digital = dynamic_cast<DigitalTestDialog *>(&window))
        return digital->module;
    if (auto *input = dynamic_cast<AnalogInputDialog *>(&window))
        return input->module;
    if (auto *output = dynamic_cast<AnalogOutputDialog *>(&window))
        return output->module;
    if (auto *counter = dynamic_cast<CounterTestDialog *>(&window))
        return counter->module;
    return std::nullopt;
}

// Opens the main dialog without blocking, so the test can go on to press its buttons. The tests
// prepare the rack, with its faults, before building this, and the TestEnvironment must outlive
// it.
struct MainWindow {
    explicit MainWindow(TestEnvironment &test) : window(test.environment, info) { window.open_modeless(); }

    // Presses the slot's test button; what opened, if anything.
    std::optional<Opened> test_slot(int slot)
    {
        // Stays empty unless the script meets one of the four test dialogs, so "nothing opened"
        // and "another window opened" look the same to the caller.
        std::optional<Opened> opened;
        // Must exist before the click, because a modal window keeps the click from returning. The
        // caption and module are copied out before Escape closes the dialog.
        ModalScript script([&opened](QWidget &dialog) {
            if (auto module = module_of(dialog))
                opened = Opened{dialog.windowTitle(), *module};
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // Slots count from 1 and the button array from 0: slot 1 presses kTestButtons[0]. A slot
        // of 0 would wrap to a huge index, so callers must pass 1 or more.
        QTest::mouseClick(find_control<QPushButton>(window, kTestButtons[static_cast<std::size_t>(slot - 1)]),
                          Qt::LeftButton);
        return opened;
    }

    // Declared before window because members are initialised in declaration order and window's
    // constructor is handed info.
    ModuleInfo info{};
    MainDialog window;
};

const QString kTypeMessage = QStringLiteral("Problème de type : ce module ne peut pas être testé.");

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake. Every test that needs a window builds its own environment, rack and window, so no
// state passes from one to the next.
class DispatchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void type_codes_choose_the_window_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<TestWindow>("window");
        // The rows sit mostly on the edges where the answer changes: 0x10 is still Digital and
        // 0x11 is AnalogInput. 0x17 goes back to AnalogInput after the outputs that end at 0x16,
        // so the analog codes are not two plain ranges.
        const std::pair<int, TestWindow> table[] = {
            {0x00, TestWindow::TypeProblem}, {0x01, TestWindow::Digital},      {0x05, TestWindow::Digital},
            {0x10, TestWindow::Digital},     {0x11, TestWindow::AnalogInput},  {0x13, TestWindow::AnalogInput},
            {0x14, TestWindow::AnalogOutput}, {0x16, TestWindow::AnalogOutput}, {0x17, TestWindow::AnalogInput},
            {0x18, TestWindow::None},        {0x20, TestWindow::None},         {0x21, TestWindow::Counter},
            {0x30, TestWindow::Counter},     {0x31, TestWindow::TypeProblem},  {0xFF, TestWindow::TypeProblem},
        };
        for (const auto &[type, window] : table)
            QTest::addRow("0x%02X", type) << type << window;
    }
    void type_codes_choose_the_window()
    {
        QFETCH(int, type);
        QFETCH(TestWindow, window);
        QCOMPARE(test_window_for(static_cast<uint8_t>(type)), window);
    }

    void each_slot_opens_the_window_of_its_type()
    {
        TestEnvironment test;
        // The first field of each entry is the type code in hexadecimal that the table below
        // expects back: "17:00:05" in slot 2 must give 0x17 and the analog input window.
        SimulatedRack rack("04:00:05,17:00:05,24:00:00,15:00:20,06:00:00");
        MainWindow main(test);
        const struct {
            int slot;
            const char *caption, *model, *description;
            uint8_t type, channels;
        } expected[] = {
            {1, "Modules digitaux", "ML14-5", "16 entrées et 8 sorties digitales TTL", 0x04, 0x00},
            {2, "Modules d'entrées analogiques", "MR27", "8 conditionneurs 4-20mA -> 0-5V", 0x17, 0x00},
            {3, "Modules de comptage", "MQ34", "1 voie de comptage d'impulsions 32 bit", 0x24, 0x00},
            {4, "Modules de sorties analogiques", "MR25-20", "4 sorties analogiques en tension +/-10V", 0x15, 0x00},
            // A type of a dispatch row but of no catalogue row: the empty row's texts.
            {5, "Modules digitaux", "Vide", "Aucun module", 0x06, 0x00},
        };
        for (const auto &row : expected) {
            const std::optional<Opened> opened = main.test_slot(row.slot);
            // Ends the test here if nothing opened, so the lines below never read an empty
            // optional. The caption tells which row failed.
            QVERIFY2(opened.has_value(), row.caption);
            QCOMPARE(opened->caption, QString::fromUtf8(row.caption));
            QCOMPARE(opened->module.CardNumber, 1);
            QCOMPARE(opened->module.SlotNumber, row.slot);
            QCOMPARE(opened->module.ModuleType, row.type);
            QCOMPARE(opened->module.ChannelCode, row.channels);
            QCOMPARE(opened->module.ModelName, QString::fromUtf8(row.model));
            QCOMPARE(opened->module.Description, QString::fromUtf8(row.description));
            // Pressing a test button also moves the main window's selection to that slot.
            QCOMPARE(main.window.selected_slot(), row.slot);
        }
        QVERIFY(test.services.messages.empty());
    }

    void empty_and_unknown_slots_give_the_type_message_and_0x18_to_0x20_nothing()
    {
        TestEnvironment test;
        SimulatedRack rack("Vide,FF:00:00,18:00:00,20:00:00,31:00:00");
        MainWindow main(test);
        // Messages add up over the presses: slot 1 gives the first and slot 2 (FF) the second.
        // Slots 3 and 4 (18 and 20) leave the count at 2, and slot 5 (31) brings it to 3.
        QVERIFY(!main.test_slot(1));
        QCOMPARE(test.services.message_texts(), QStringList{kTypeMessage});
        QVERIFY(!main.test_slot(2));
        QVERIFY(!main.test_slot(3));
        QVERIFY(!main.test_slot(4));
        QCOMPARE(test.services.messages.size(), std::size_t{2});
        QVERIFY(!main.test_slot(5));
        QCOMPARE(test.services.messages.size(), std::size_t{3});
    }

    void slots_beyond_the_reported_count_give_the_type_message()
    {
        TestEnvironment test;
        SimulatedRack rack("ML14-5,MR21-20,MQ31");
        // Three modules are fitted but the card reports two, so slot 3 must be refused although a
        // module sits there. Set before the window opens, so the window works from the false
        // count.
        rack.simulator->report_module_count(1, 2);
        MainWindow main(test);
        QVERIFY(main.test_slot(2).has_value());
        QVERIFY(!main.test_slot(3));
        QCOMPARE(test.services.message_texts(), QStringList{kTypeMessage});
    }

    void before_any_identification_every_button_gives_the_type_message()
    {
        TestEnvironment test;
        SimulatedRack rack("ML14-5,MR21-20");
        // The fault is armed before the window opens, so that its first read of card 1 fails and
        // the fitted modules stay unknown to it.
        rack.simulator->fail_next_read(1, EIO);
        MainWindow main(test);
        // Drops whatever opening the window reported, so that the eight messages counted below
        // come from the eight presses alone.
        test.services.messages.clear();
        for (int slot = 1; slot <= 8; ++slot)
            QVERIFY(!main.test_slot(slot));
        QCOMPARE(test.services.message_texts(), QStringList(8, kTypeMessage));
    }

    void after_choosing_card_2_the_tests_address_card_2()
    {
        TestEnvironment test;
        SimulatedRack rack("");
        MainWindow main(test);
        // Index 1 is the second entry, card 2. The index is set first and the change sent
        // afterwards, so the handler finds the new choice in place.
        find_control<QComboBox>(main.window, kCardList)->setCurrentIndex(1);
        main.window.send_selection_change(kCardList);
        const std::optional<Opened> opened = main.test_slot(1);
        QVERIFY(opened.has_value());
        QCOMPARE(opened->module.CardNumber, 2);
        QCOMPARE(opened->module.ModelName, QStringLiteral("MR21-20"));
    }
};

// The class is defined in a .cpp file, so its generated moc code has to be included here, after
// the class.
QTEST_MAIN(DispatchTest)
#include "test_dispatch.moc"
