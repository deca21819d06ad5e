// The analog test windows: conversions, the input window's polling and its
// failed read, the output window's slider writes, rest values, OK and cancel.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <cerrno>

#include "analog_conversions.h"
#include "analog_input_dialog.h"
#include "analog_output_dialog.h"
#include "module_window_support.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

// Slots: MR21, MR22, MR23, MR27, MR24, MR25, MR26.
const char *const kRack = "MR21-20,MR22-05,MR23,MR27,MR24-10,MR25-20,MR26";

// Runs the analog windows on a simulated card and checks that boxes, bars or sliders, and the
// simulated module agree. A bench opens the cards, picks the slot that holds the wanted module
// type and opens one window on it; types 0x11 to 0x13 sit in slots 1 to 3, 0x17 in slot 4, and
// 0x14 to 0x16 in slots 5 to 7. Input tests hold codes in the simulator and then fire a single
// timer tick. Output tests move a slider and deliver the posted notices before they look at the
// result.
uint8_t slot_of(uint8_t type) { return type <= 0x13 ? type - 0x10 : type == 0x17 ? 4 : type - 0x0F; }

// One input window on a module of the given type, already open and waiting for its first tick. The
// exchange log still holds the opening and identification of the card.
struct InputBench {
    explicit InputBench(uint8_t type) : rack(kRack), window(test.environment, nullptr)
    {
        // The library has to know the card before the window reads from it, so this comes ahead of
        // opening the window.
        open_cards();
        slot = slot_of(type);
        window.module = module_at(1, slot, type, 0x00, "MR", "Entrées");
        window.open_modeless();
    }
    QString text(int id) const { return find_control<QLineEdit>(window, id)->text(); }
    QString label(int id) const { return find_control<QLabel>(window, id)->text(); }
    // False once the window has stopped its timer, which is how the tests see that polling has
    // ended.
    bool tick() { return test.timers.fire(window, kReadTimer); }

    // The order of these members matters: the window uses the environment and the rack's card, so
    // it is built after them and destroyed before them.
    TestEnvironment test;
    SimulatedRack rack;
    AnalogInputDialog window;
    uint8_t slot = 0;
};

// The same arrangement for an output window, with the members again ordered so that the window
// goes first.
struct OutputBench {
    explicit OutputBench(uint8_t type) : rack(kRack), window(test.environment, nullptr)
    {
        open_cards();
        slot = slot_of(type);
        window.module = module_at(1, slot, type, 0x00, "MR", "Sorties");
        window.open_modeless();
        // Drops the exchanges made so far, so that a test counts only the commands caused by its
        // own actions.
        rack.simulator->clear_exchanges();
    }
    QString text(int id) const { return find_control<QLineEdit>(window, id)->text(); }
    // The user lets go of slider n (1..4) at this position.
    void release(int output, int at)
    {
        // Outputs are numbered from 1 here and from 0 in the channel table.
        auto *slider = find_control<QSlider>(window, kAnalogOutputChannels[static_cast<std::size_t>(output - 1)].slider);
        // The position is set first because the release makes the window write whatever the slider
        // then holds.
        slider->setValue(at);
        QTest::mouseRelease(slider, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(); // the release notification is posted
    }

    TestEnvironment test;
    SimulatedRack rack;
    AnalogOutputDialog window;
    uint8_t slot = 0;
};

} // namespace

class AnalogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Seven module types at three codes each give 21 rows, and two more rows pin a rounding step.
    void codes_convert_exactly_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("shown");
        // Most ranges divide by 4095: the MR21 at 2048 gives 2048 * 20 / 4095 - 10 = 0.00244. The
        // MR27 divides by 4096, so 2048 gives exactly 4 + 8 = 12 and 4095 stays just short of 20.
        const struct {
            bool input;
            int type;
            const char *at0, *at2048, *at4095;
        } table[] = {
            {true, 0x11, "-10", "0.00244200244200243", "10"},
            {true, 0x12, "0", "2.5006105006105", "5"},
            {true, 0x13, "0", "10.002442002442", "20"},
            {true, 0x17, "4", "12", "19.99609375"},
            {false, 0x14, "0", "5.001221001221", "10"},
            {false, 0x15, "-10", "0.00244200244200243", "10"},
            {false, 0x16, "4", "12", "20"},
        };
        for (const auto &row : table) {
            const unsigned codes[] = {0, 2048, 4095};
            const char *shown[] = {row.at0, row.at2048, row.at4095};
            for (int i = 0; i < 3; ++i)
                QTest::addRow("%s 0x%02X code %u", row.input ? "in" : "out", row.type, codes[i])
                    << row.input << row.type << codes[i] << QString::fromUtf8(shown[i]);
        }
        // The MR26 output moves in whole steps, as integer division gives them: 255 * 16 / 4095 is
        // 0 and yields 4, while 256 * 16 / 4095 is 1 and yields 5. Code 4095 reaches 16 and so 20.
        QTest::newRow("MR26 code 255") << false << 0x16 << 255u << QStringLiteral("4");
        QTest::newRow("MR26 code 256") << false << 0x16 << 256u << QStringLiteral("5");
    }
    void codes_convert_exactly()
    {
        QFETCH(bool, input);
        QFETCH(int, type);
        QFETCH(uint, code);
        QFETCH(QString, shown);
        const auto module_type = static_cast<uint8_t>(type);
        // Compared as text, because the digits are part of what is tested: the expected values
        // have at most 15 significant digits and no trailing zeros.
        QCOMPARE(shown_value(input ? analog_input_value(module_type, code) : analog_output_value(module_type, code)),
                 shown);
    }

    void the_input_window_shows_zeros_until_the_first_tick()
    {
        InputBench bench(0x11);
        QCOMPARE(bench.window.windowTitle(), QStringLiteral("Modules d'entrées analogiques"));
        // The stepped timers only note the period of 100 ms; without a call to tick() no reading
        // takes place, so the zeros below are the window's initial state.
        QCOMPARE(bench.test.timers.period(bench.window, kReadTimer), std::optional<int>(100));
        for (const AnalogInputChannel &channel : kAnalogInputChannels) {
            QCOMPARE(bench.text(channel.code_box), QStringLiteral("0"));
            QCOMPARE(bench.text(channel.value_box), QStringLiteral("0"));
            QCOMPARE(find_control<QProgressBar>(bench.window, channel.bar)->maximum(), 4095);
        }
        QCOMPARE(bench.text(1013), QStringLiteral("MR"));
        // Identifying the card has already caused bulk reads, so the test looks at the pipe and
        // not at whether the log is empty.
        for (const auto &read : bench.rack.exchanges_of(vx40::sim::Exchange::Kind::BulkRead))
            QVERIFY(read.pipe != VX40_PIPE_ANSWERS); // identification only, no analog read yet
    }

    void each_tick_shows_bars_codes_and_values_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("heading");
        QTest::newRow("MR21 at 0") << 0x11 << 0u << QStringLiteral("-10") << QStringLiteral("V") << QStringLiteral("Tension");
        QTest::newRow("MR21 at 4095") << 0x11 << 4095u << QStringLiteral("10") << QStringLiteral("V") << QStringLiteral("Tension");
        QTest::newRow("MR22 at 2048") << 0x12 << 2048u << QStringLiteral("2.5006105006105") << QStringLiteral("V") << QStringLiteral("Tension");
        QTest::newRow("MR23 at 2048") << 0x13 << 2048u << QStringLiteral("10.002442002442") << QStringLiteral("m A") << QStringLiteral("Courant");
        QTest::newRow("MR27 at 2048") << 0x17 << 2048u << QStringLiteral("12") << QStringLiteral("V") << QStringLiteral("Tension");
    }
    void each_tick_shows_bars_codes_and_values()
    {
        QFETCH(int, type);
        QFETCH(uint, code);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        QFETCH(QString, heading);
        InputBench bench(static_cast<uint8_t>(type));
        std::array<uint16_t, 8> codes;
        // The same code on all eight channels lets one expected text serve for every row of the
        // window.
        codes.fill(static_cast<uint16_t>(code));
        bench.rack.simulator->hold_analog_inputs(1, bench.slot, codes);
        QVERIFY(bench.tick());
        for (const AnalogInputChannel &channel : kAnalogInputChannels) {
            QCOMPARE(bench.text(channel.code_box), QString::number(code));
            QCOMPARE(bench.text(channel.value_box), value);
            // The bar takes the raw code, whereas the value box takes the converted number.
            QCOMPARE(find_control<QProgressBar>(bench.window, channel.bar)->value(), int(code));
            QCOMPARE(bench.label(channel.unit_label), unit);
        }
        QCOMPARE(bench.label(1157), heading);
        QCOMPARE(bench.label(1169), heading);
    }

    // A value too long for its box shows its first characters, sign
    // included, after every update.
    void a_value_near_zero_shows_its_sign()
    {
        InputBench bench(0x11);
        auto *box = find_control<QLineEdit>(bench.window, kAnalogInputChannels[0].value_box);
        // Going back and forth changes the length of the text, since only 2037 gives a minus sign.
        // That is when a box could stay scrolled and hide the beginning.
        for (uint16_t code : {2058, 2037, 2058, 2037}) {
            std::array<uint16_t, 8> codes;
            codes.fill(code);
            bench.rack.simulator->hold_analog_inputs(1, bench.slot, codes);
            QVERIFY(bench.tick());
            const QString value = code == 2037 ? QStringLiteral("-0.0512820512820511") : QStringLiteral("0.0512820512820511");
            QCOMPARE(box->text(), value);
            const QString seen = visible_text(box);
            // Any text starts with an empty one, so at least four visible characters are required;
            // otherwise a box showing nothing would pass.
            QVERIFY2(seen.size() >= 4 && value.startsWith(seen), qPrintable(seen));
        }
    }

    void channels_keep_their_order()
    {
        InputBench bench(0x12);
        // Different codes in the channels reveal a swap or shift that equal codes would hide. The
        // last one, 4095, is full scale and reads 5 on the MR22.
        bench.rack.simulator->hold_analog_inputs(1, bench.slot, {0, 1, 2, 3, 4, 5, 6, 4095});
        QVERIFY(bench.tick());
        QCOMPARE(bench.text(kAnalogInputChannels[1].code_box), QStringLiteral("1"));
        QCOMPARE(bench.text(kAnalogInputChannels[7].code_box), QStringLiteral("4095"));
        QCOMPARE(bench.text(kAnalogInputChannels[7].value_box), QStringLiteral("5"));
    }

    void a_failed_read_ends_the_test_once_data()
    {
        QTest::addColumn<int>("fault"); // 0 unplugged, 1 channel mismatch, 2 unknown type
        QTest::newRow("unplugged") << 0;
        QTest::newRow("channel mismatch") << 1;
        QTest::newRow("no read for the type") << 2;
    }
    void a_failed_read_ends_the_test_once()
    {
        QFETCH(int, fault);
        InputBench bench(0x11);
        // The first two faults lie in the simulated card. The third gives the window the type of
        // an output module, for which there is no analog input read.
        if (fault == 0)
            bench.rack.simulator->unplug(1);
        else if (fault == 1)
            bench.rack.simulator->corrupt_next_channel_index(1, 2);
        else
            bench.window.module.ModuleType = 0x14;
        // The tick counts as delivered because the timer was still running when it fired; the
        // failure happens while the window handles it.
        QVERIFY(bench.tick());
        QCOMPARE(bench.test.services.message_texts(), QStringList{"Erreur de lecture des entrées."});
        // A failed read closes the window with the same result as the OK button.
        QCOMPARE(bench.window.end_result(), IDOK);
        QVERIFY(!bench.tick()); // the timer has stopped
        QCOMPARE(bench.test.services.messages.size(), std::size_t{1});
    }

    void ok_and_escape_end_without_writing()
    {
        // Either key ends the window, so each needs a bench of its own.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            InputBench bench(0x13);
            // The input bench keeps its log, so the exchanges of opening are removed before the
            // key is pressed.
            bench.rack.simulator->clear_exchanges();
            QTest::keyClick(&bench.window, key);
            QCOMPARE(bench.window.end_result(), key == Qt::Key_Return ? IDOK : IDCANCEL);
            // Closing an input window causes no traffic at all, neither a write nor a last read.
            QVERIFY(bench.rack.simulator->exchanges().empty());
        }
    }

    void the_output_window_starts_from_the_rest_values_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rest");
        QTest::addColumn<QString>("code_shown");
        QTest::addColumn<QString>("value_shown");
        QTest::addColumn<QString>("unit");
        QTest::newRow("MR24") << 0x14 << 0 << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("V");
        // The slider rests at 2048, but the boxes start at a plain 0. Converting 2048 would show
        // 0.00244, so the starting texts do not come from the slider's code.
        QTest::newRow("MR25") << 0x15 << 2048 << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("V");
        QTest::newRow("MR26") << 0x16 << 0 << QStringLiteral("0") << QStringLiteral("4") << QStringLiteral("m A");
    }
    void the_output_window_starts_from_the_rest_values()
    {
        QFETCH(int, type);
        QFETCH(int, rest);
        QFETCH(QString, code_shown);
        QFETCH(QString, value_shown);
        QFETCH(QString, unit);
        OutputBench bench(static_cast<uint8_t>(type));
        QCOMPARE(bench.window.windowTitle(), QStringLiteral("Modules de sorties analogiques"));
        for (const AnalogOutputChannel &channel : kAnalogOutputChannels) {
            auto *slider = find_control<QSlider>(bench.window, channel.slider);
            QCOMPARE(slider->maximum(), 4095);
            // The slider has to match the module's rest code, because the first release of any
            // slider sends the positions of all four.
            QCOMPARE(slider->value(), rest);
            QCOMPARE(bench.text(channel.code_box), code_shown);
            QCOMPARE(bench.text(channel.value_box), value_shown);
            QCOMPARE(find_control<QLabel>(bench.window, channel.unit_label)->text(), unit);
        }
        QCOMPARE(find_control<QLabel>(bench.window, 1151)->text(),
                 type == 0x16 ? QStringLiteral("Courant") : QStringLiteral("Tension"));
        QVERIFY(bench.rack.simulator->exchanges().empty());
    }

    void a_release_writes_all_four_outputs_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<QString>("value");
        QTest::newRow("MR24 slider 2 at 4095") << 0x14 << 2 << 4095 << QList<int>{0, 4095, 0, 0} << QStringLiteral("10");
        // The three untouched outputs are written as 2048 and not as 0, which on this module would
        // mean -10 V.
        QTest::newRow("MR25 slider 1 at 0") << 0x15 << 1 << 0 << QList<int>{0, 2048, 2048, 2048} << QStringLiteral("-10");
        QTest::newRow("MR26 slider 4 at 2048") << 0x16 << 4 << 2048 << QList<int>{0, 0, 0, 2048} << QStringLiteral("12");
        QTest::newRow("MR26 slider 3 at 4095") << 0x16 << 3 << 4095 << QList<int>{0, 0, 4095, 0} << QStringLiteral("20");
    }
    void a_release_writes_all_four_outputs()
    {
        QFETCH(int, type);
        QFETCH(int, output);
        QFETCH(int, position);
        QFETCH(QList<int>, written);
        QFETCH(QString, value);
        OutputBench bench(static_cast<uint8_t>(type));
        bench.release(output, position);
        // Read from the simulated module, so this checks what arrived and not what the window
        // believes it has sent.
        const auto outputs = bench.rack.simulator->analog_outputs(1, bench.slot);
        for (int n = 0; n < 4; ++n)
            QCOMPARE(int(outputs[static_cast<std::size_t>(n)]), written[n]);
        const AnalogOutputChannel &channel = kAnalogOutputChannels[static_cast<std::size_t>(output - 1)];
        QCOMPARE(bench.text(channel.code_box), QString::number(position));
        QCOMPARE(bench.text(channel.value_box), value);
        // The four outputs travel together in one command of nine bytes, not in one command per
        // output.
        QCOMPARE(commands_sent(bench.rack).size(), std::size_t{1});
        QCOMPARE(commands_sent(bench.rack)[0].size(), std::size_t{9});
    }

    void an_output_near_zero_shows_its_sign()
    {
        OutputBench bench(0x15);
        auto *box = find_control<QLineEdit>(bench.window, kAnalogOutputChannels[0].value_box);
        // The MR25 has no code for exactly zero: 2048 lies just above it and 2047 just below. The
        // slider already rests at 2048, so the first pass also shows that a release without
        // movement updates the boxes.
        for (int code : {2048, 2047}) {
            bench.release(1, code);
            const QString value = code == 2047 ? QStringLiteral("-0.00244200244200243") : QStringLiteral("0.00244200244200243");
            QCOMPARE(box->text(), value);
            const QString seen = visible_text(box);
            QVERIFY2(seen.size() >= 4 && value.startsWith(seen), qPrintable(seen));
        }
    }

    // A slider moved by keyboard or wheel writes at each step, as a release
    // does, so that slider, boxes and module agree.
    void keys_and_wheel_steps_write_data()
    {
        QTest::addColumn<QList<int>>("keys"); // 0 = one wheel step up
        QTest::addColumn<QList<int>>("positions"); // -1 = moved, by the style's step
        QTest::newRow("End") << QList<int>{Qt::Key_End} << QList<int>{4095};
        QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << QList<int>{4095, 0};
        // The MR24 starts at 0 and an arrow key moves by one code, so the positions can be given
        // exactly.
        QTest::newRow("Right, Right, Left") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << QList<int>{1, 2, 1};
        // The size of a page step is left open, but starting from 4095 the slider must have moved
        // down from its end.
        QTest::newRow("Page Up, End, Page Down") << QList<int>{Qt::Key_PageUp, Qt::Key_End, Qt::Key_PageDown}
                                                 << QList<int>{-1, 4095, -1};
        QTest::newRow("wheel, wheel") << QList<int>{0, 0} << QList<int>{-1, -1};
    }
    void keys_and_wheel_steps_write()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, positions);
        OutputBench bench(0x14);
        const AnalogOutputChannel &channel = kAnalogOutputChannels[2];
        auto *slider = find_control<QSlider>(bench.window, channel.slider);
        // Keys act on the slider that has the focus.
        slider->setFocus();
        for (qsizetype step = 0; step < keys.size(); ++step) {
            // Remembered for the steps whose size is not fixed; for them it is enough that the
            // slider has moved.
            const int before = slider->value();
            if (keys[step] == 0) {
                // An angle of 120 is one notch of an ordinary mouse wheel in Qt's units, and
                // positive means up.
                QWheelEvent wheel(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(slider, &wheel);
            } else {
                QTest::keyClick(slider, static_cast<Qt::Key>(keys[step]));
            }
            // The notice of a step is posted, so without this call the module and boxes would
            // still hold the previous value.
            QCoreApplication::sendPostedEvents();
            const int now = slider->value();
            if (positions[step] >= 0)
                QCOMPARE(now, positions[step]);
            else
                QVERIFY(now != before);
            QCOMPARE(int(bench.rack.simulator->analog_outputs(1, bench.slot)[2]), now);
            QCOMPARE(bench.text(channel.code_box), QString::number(now));
            // The expected text is computed from the actual position, as that is not known
            // beforehand for page and wheel steps.
            QCOMPARE(bench.text(channel.value_box), shown_value(analog_output_value(0x14, unsigned(now))));
        }
        // One command per step: none is lost, merged with the next or sent twice.
        QCOMPARE(commands_sent(bench.rack).size(), std::size_t(keys.size()));
    }

    void a_drag_writes_once_when_the_mouse_lets_go()
    {
        OutputBench bench(0x14);
        auto *slider = find_control<QSlider>(bench.window, kAnalogOutputChannels[0].slider);
        const QPoint handle = slider->rect().center();
        // Puts the handle in the middle of its range, so that the press at the centre of the
        // slider takes hold of it.
        slider->setValue(2048);
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() / 2));
        for (int x : {handle.x() + 10, handle.x() + 20, handle.x() + 30})
            QTest::mouseMove(slider, QPoint(x, handle.y()));
        QCoreApplication::sendPostedEvents();
        // The notices have been delivered by now, so an empty list means that moving with the
        // button held writes nothing.
        QVERIFY(commands_sent(bench.rack).empty());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(handle.x() + 30, handle.y()));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(commands_sent(bench.rack).size(), std::size_t{1});
        // Which code a pixel stands for depends on the slider's width and style, so the module is
        // compared with the slider and not with a fixed number.
        QCOMPARE(int(bench.rack.simulator->analog_outputs(1, bench.slot)[0]), slider->value());
    }

    void ok_writes_the_rest_values_and_escape_nothing()
    {
        {
            // The two benches live in separate blocks because a rack's destructor clears the
            // driver and card table, which are shared by the whole program.
            OutputBench bench(0x15);
            bench.release(3, 100);
            QTest::mouseClick(find_control<QPushButton>(bench.window, IDOK), Qt::LeftButton);
            QCOMPARE(bench.window.end_result(), IDOK);
            // Output 3 was at 100 before, so OK must have written the rest code again.
            QCOMPARE(bench.rack.simulator->analog_outputs(1, bench.slot),
                     (std::array<uint16_t, 4>{2048, 2048, 2048, 2048}));
        }
        {
            OutputBench bench(0x14);
            bench.release(1, 1000);
            QTest::keyClick(&bench.window, Qt::Key_Escape);
            QCOMPARE(bench.window.end_result(), IDCANCEL);
            // The single command is the one from the release; Escape adds none, and the output
            // stays at 1000.
            QCOMPARE(commands_sent(bench.rack).size(), std::size_t{1});
            QCOMPARE(bench.rack.simulator->analog_outputs(1, bench.slot)[0], 1000);
        }
    }

    void with_an_unplugged_card_every_release_says_so_and_ok_still_closes()
    {
        OutputBench bench(0x14);
        // One release before unplugging shows that writing worked until then and left no message.
        bench.release(1, 500);
        bench.rack.simulator->unplug(1);
        bench.release(2, 600);
        bench.release(2, 700);
        // Unlike the input window, which ends at its first failed read, this one stays open and
        // reports each failed write.
        QCOMPARE(bench.test.services.message_texts(),
                 (QStringList{"Problème d'écriture sur le module.", "Problème d'écriture sur le module."}));
        QCOMPARE(bench.text(kAnalogOutputChannels[1].code_box), QStringLiteral("0")); // the boxes keep their numbers
        // The attempted code is kept although the write failed, so the window's word follows the
        // slider while the boxes do not.
        QCOMPARE(bench.window.output_word()[1], 700);
        QVERIFY(!bench.window.has_ended());
        QTest::mouseClick(find_control<QPushButton>(bench.window, IDOK), Qt::LeftButton);
        QCOMPARE(bench.window.end_result(), IDOK);
        // OK cannot reach the card either, but closes without adding a third message.
        QCOMPARE(bench.test.services.messages.size(), std::size_t{2});
    }
};

QTEST_MAIN(AnalogTest)
#include "test_analog.moc"
