// The digital module test window: layout per family, output words, lamps,
// the change beep, OK and cancel, an unplugged card.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <set>

#include "digital_test_dialog.h"
#include "module_window_support.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

// Slot by slot: ML11-16, ML11-8, ML12-16, ML12-8, ML13, ML14, ML15-8, ML15-16.
const char *const kRack = "ML11-16-24,ML11-8-24,ML12-16-24,ML12-8-24,ML13-24,ML14-5,ML15-8-24,ML15-16-24";

// One module of the rack. The slot counts from 1 and the type selects the family. The channels
// byte spells the line count in hex digits, 0x16 for 16 lines and 0x08 for 8, and is 0x00 for ML13
// and ML14.
struct Family {
    uint8_t slot, type, channels;
};
// The slots follow the order of kRack, and so do the families arrays in the tests: index n in a
// data row is the module in slot n + 1. Moving an entry in one place means moving it in all of
// them.
constexpr Family ML11_16{1, 1, 0x16}, ML11_8{2, 1, 0x08}, ML12_16{3, 2, 0x16}, ML12_8{4, 2, 0x08},
    ML13{5, 3, 0x00}, ML14{6, 4, 0x00}, ML15_8{7, 5, 0x08}, ML15_16{8, 5, 0x16};

// A window on one module of the rack, opened as the dispatch opens it.
struct Bench {
    // The module has to be set before the window opens, because the layout is chosen from its type
    // and channels. Clearing the log last leaves only the exchanges caused by the test's own
    // steps.
    explicit Bench(Family family) : rack(kRack), window(test.environment, nullptr)
    {
        open_cards();
        window.module = module_at(1, family.slot, family.type, family.channels, "ML", "Module digital");
        window.open_modeless();
        rack.simulator->clear_exchanges();
    }
    vx40::sim::Simulator &sim() { return *rack.simulator; }
    bool shown_id(int id) const { return shown(find_control(window, id)); }
    // Lines run from 1 to 16. On an ML13 the outputs 1 to 8 use boxes 9 to 16.
    QPushButton *box(int line) const { return find_control<QPushButton>(window, output_box_id(line)); }
    void click(int line) { QTest::mouseClick(box(line), Qt::LeftButton); }
    void click_ttl(int line) { QTest::mouseClick(find_control<QPushButton>(window, ttl_box_id(line)), Qt::LeftButton); }
    // Runs one tick at once, so a test decides exactly when the inputs are read.
    bool poll() { return test.timers.fire(window, kPollTimer); }
    // Lines whose green lamp is shown (and red hidden); -1 marks a line showing both or neither.
    std::set<int> green_lines(int first, int last) const
    {
        std::set<int> green;
        for (int line = first; line <= last; ++line) {
            const bool red = shown_id(red_lamp_id(line)), lit = shown_id(green_lamp_id(line));
            // No line is numbered -1, so a single pair showing both lamps or neither makes the set
            // differ from any expected set of lines.
            if (red == lit)
                green.insert(-1);
            else if (lit)
                green.insert(line);
        }
        return green;
    }

    // The window is declared last: it is built from test.environment, and being destroyed first it
    // never outlives the environment or the rack.
    TestEnvironment test;
    SimulatedRack rack;
    DigitalTestDialog window;
};

} // namespace

// Drives the window through clicks, keys and hand-fired ticks, then compares three views of the
// result: the controls shown, the records sent to the card and the simulator's output word.
// Functions ending in _data supply the rows, and Qt runs the matching test once per row, each time
// with a new Bench.
class DigitalTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void the_layout_fits_the_family_data()
    {
        QTest::addColumn<int>("family"); // index into the rack
        QTest::addColumn<int>("boxes_shown");   // bit k-1 for line k
        QTest::addColumn<int>("red_shown");
        QTest::addColumn<int>("labels_shown");
        QTest::addColumn<bool>("middle_group");
        QTest::addColumn<bool>("beep_button");
        QTest::addColumn<bool>("ttl_group");
        QTest::newRow("ML11-16") << 0 << 0x0000 << 0xFFFF << 0xFFFF << true << true << false;
        QTest::newRow("ML11-8") << 1 << 0x0000 << 0x00FF << 0x00FF << false << true << false;
        QTest::newRow("ML12-16") << 2 << 0xFFFF << 0xFFFF << 0x0000 << true << false << false;
        QTest::newRow("ML12-8") << 3 << 0x00FF << 0x00FF << 0x0000 << false << false << false;
        QTest::newRow("ML13") << 4 << 0xFF00 << 0xFF00 << 0x00FF << true << true << false;
        // The sixteen lines are inputs here, hence no output boxes; the outputs are in the
        // separate TTL group.
        QTest::newRow("ML14") << 5 << 0x0000 << 0xFFFF << 0xFFFF << true << true << true;
        QTest::newRow("ML15-8") << 6 << 0x00FF << 0x00FF << 0x0000 << false << false << false;
        QTest::newRow("ML15-16") << 7 << 0xFFFF << 0xFFFF << 0x0000 << true << false << false;
    }
    void the_layout_fits_the_family()
    {
        QFETCH(int, family);
        QFETCH(int, boxes_shown);
        QFETCH(int, red_shown);
        QFETCH(int, labels_shown);
        QFETCH(bool, middle_group);
        QFETCH(bool, beep_button);
        QFETCH(bool, ttl_group);
        const Family families[] = {ML11_16, ML11_8, ML12_16, ML12_8, ML13, ML14, ML15_8, ML15_16};
        Bench bench(families[family]);
        QCOMPARE(bench.window.windowTitle(), QStringLiteral("Modules digitaux"));
        for (int line = 1; line <= 16; ++line) {
            QVERIFY2(bench.shown_id(output_box_id(line)) == ((boxes_shown >> (line - 1) & 1) != 0),
                     qPrintable(QStringLiteral("box %1").arg(line)));
            QVERIFY2(bench.shown_id(red_lamp_id(line)) == ((red_shown >> (line - 1) & 1) != 0),
                     qPrintable(QStringLiteral("red lamp %1").arg(line)));
            // No family opens with a green lamp, even where the red one is hidden too.
            QVERIFY(!bench.shown_id(green_lamp_id(line)));
            QVERIFY2(bench.shown_id(input_label_id(line)) == ((labels_shown >> (line - 1) & 1) != 0),
                     qPrintable(QStringLiteral("label %1").arg(line)));
        }
        QVERIFY(bench.shown_id(1098));
        QCOMPARE(bench.shown_id(1099), middle_group);
        QCOMPARE(bench.shown_id(kBeepButton), beep_button);
        QCOMPARE(bench.shown_id(1117), ttl_group);
        for (int line = 1; line <= 8; ++line) {
            QCOMPARE(bench.shown_id(ttl_box_id(line)), ttl_group);
            QCOMPARE(bench.shown_id(ttl_red_lamp_id(line)), ttl_group);
            QVERIFY(!bench.shown_id(ttl_green_lamp_id(line)));
        }
        QVERIFY(bench.rack.simulator->exchanges().empty()); // nothing written at opening
    }

    void an_ml13_shows_inputs_left_and_outputs_in_the_middle()
    {
        Bench bench(ML13);
        QCOMPARE(find_control<QGroupBox>(bench.window, 1098)->title(), QStringLiteral("Etats entrées 1-8"));
        QCOMPARE(find_control<QGroupBox>(bench.window, 1099)->title(), QStringLiteral("Etats sorties 1-8"));
        // The captions restart at 1: box 9 reads "S 1" and box 16 reads "S 8".
        for (int line = 9; line <= 16; ++line)
            QCOMPARE(bench.box(line)->text(), QStringLiteral("S %1").arg(line - 8));
        QCOMPARE(find_control<QGroupBox>(bench.window, 1117)->title(), QStringLiteral("Etats 1-8"));
    }

    void the_model_and_description_are_shown()
    {
        Bench bench(ML14);
        QCOMPARE(find_control<QLineEdit>(bench.window, 1013)->text(), QStringLiteral("ML"));
        QCOMPARE(find_control<QLineEdit>(bench.window, 1020)->text(), QStringLiteral("Module digital"));
    }

    void each_click_writes_the_whole_word_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<uint>>("words"); // sent after each click
        // The second click on the same box clears bit 7 again, so the word returns to 0.
        QTest::newRow("ML12-8 S 8 twice") << 3 << QList<int>{8, 8} << QList<uint>{0x80, 0x00};
        // S 16 is bit 15, 0x8000. S 3 adds bit 2, 0x0004, and the earlier output must stay in the
        // word: 0x8004.
        QTest::newRow("ML15-16 S 16 then S 3") << 7 << QList<int>{16, 3} << QList<uint>{0x8000, 0x8004};
        QTest::newRow("ML12-16 S 1, S 9") << 2 << QList<int>{1, 9} << QList<uint>{0x0001, 0x0101};
        QTest::newRow("ML15-8 S 1, S 2, S 1") << 6 << QList<int>{1, 2, 1} << QList<uint>{0x01, 0x03, 0x02};
        // Box 9 drives bit 0, not bit 8, and box 12 drives bit 3: 0x01, then 0x01 + 0x08 = 0x09.
        QTest::newRow("ML13 first box, fourth box") << 4 << QList<int>{9, 12} << QList<uint>{0x01, 0x09};
    }
    void each_click_writes_the_whole_word()
    {
        QFETCH(int, family);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<uint>, words);
        const Family families[] = {ML11_16, ML11_8, ML12_16, ML12_8, ML13, ML14, ML15_8, ML15_16};
        Bench bench(families[family]);
        // Inputs are read as the complement of the word sent, so 0xFFFF makes them all read 0.
        bench.sim().hold_inputs(1, families[family].slot, 0xFFFF);
        for (qsizetype i = 0; i < clicks.size(); ++i) {
            // Cleared for each click, so the comparison below demands exactly one record per
            // click, carrying the outputs set by earlier clicks as well.
            bench.rack.simulator->clear_exchanges();
            bench.click(clicks[i]);
            QCOMPARE(commands_sent(bench.rack), (std::vector<std::vector<uint8_t>>{
                                                    write_record(families[family].slot, words[i])}));
            // The record shows what was sent; this shows that the card's outputs really took that
            // value.
            QCOMPARE(bench.sim().output_word(1, families[family].slot), words[i]);
        }
    }

    void output_lamps_are_green_while_the_output_is_on_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("ML12-16") << 2;
        QTest::newRow("ML15-8") << 6;
        QTest::newRow("ML13") << 4;
    }
    void output_lamps_are_green_while_the_output_is_on()
    {
        QFETCH(int, family);
        const Family families[] = {ML11_16, ML11_8, ML12_16, ML12_8, ML13, ML14, ML15_8, ML15_16};
        Bench bench(families[family]);
        const int first = families[family].type == 3 ? 9 : 1;
        bench.click(first);
        bench.click(first + 2);
        QCOMPARE(bench.green_lines(first, first + 7), (std::set<int>{first, first + 2}));
        QVERIFY(bench.box(first)->isChecked());
        bench.click(first);
        // The red lamp must also have come back on the first line; otherwise green_lines would add
        // -1 and the sets would differ.
        QCOMPARE(bench.green_lines(first, first + 7), (std::set<int>{first + 2}));
        QVERIFY(!bench.box(first)->isChecked());
    }

    void ml11_and_ml13_lamps_are_green_for_a_1_and_ml14_the_other_way_round_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<uint>("sent");    // the electrical word the card sends
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("green");
        // The library returns the complement of what the card sends.
        QTest::newRow("ML11-16") << 0 << 0xFFFEu << 16 << QList<int>{1};
        QTest::newRow("ML11-8 reads 0x01") << 1 << 0xFEu << 8 << QList<int>{1};
        QTest::newRow("ML13 reads 0x81") << 4 << 0x7Eu << 8 << QList<int>{1, 8};
        // The reading is again 0x0001, but ML14 shows green for a 0, so every line except the
        // first is lit.
        QTest::newRow("ML14 reads 0x0001") << 5 << 0xFFFEu << 16
                                           << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    }
    void ml11_and_ml13_lamps_are_green_for_a_1_and_ml14_the_other_way_round()
    {
        QFETCH(int, family);
        QFETCH(uint, sent);
        QFETCH(int, lines);
        QFETCH(QList<int>, green);
        const Family families[] = {ML11_16, ML11_8, ML12_16, ML12_8, ML13, ML14, ML15_8, ML15_16};
        Bench bench(families[family]);
        QCOMPARE(bench.test.timers.period(bench.window, kPollTimer), std::optional<int>(10));
        // The word has to be in place before the tick, because the tick is what reads it and
        // redraws the lamps.
        bench.sim().hold_inputs(1, families[family].slot, sent);
        QVERIFY(bench.poll());
        QCOMPARE(bench.green_lines(1, lines), std::set<int>(green.begin(), green.end()));
    }

    void output_only_families_poll_nothing()
    {
        Bench bench(ML15_16);
        QVERIFY(!bench.test.timers.running(bench.window, kPollTimer));
    }

    void ml14_ttl_boxes_write_the_output_byte()
    {
        Bench bench(ML14);
        // T8 is bit 7 of the output byte, 0x80. The click on T1 below adds bit 0 and keeps T8 on,
        // giving 0x81.
        bench.click_ttl(8);
        QCOMPARE(commands_sent(bench.rack), (std::vector<std::vector<uint8_t>>{write_record(6, 0x80)}));
        bench.click_ttl(1);
        QCOMPARE(bench.sim().output_word(1, 6), 0x81u);
        QCOMPARE(bench.window.ttl_output_byte(), 0x81);
        // T8's lamps: green 1140 shown, red 1141 hidden.
        QVERIFY(bench.shown_id(1140) && !bench.shown_id(1141));
        // T2 was not clicked, so its red lamp must still be the one shown.
        QVERIFY(!bench.shown_id(ttl_green_lamp_id(2)) && bench.shown_id(ttl_red_lamp_id(2)));
    }

    void the_beep_sounds_once_per_changed_reading()
    {
        Bench bench(ML11_16);
        auto *button = find_control<QPushButton>(bench.window, kBeepButton);
        QCOMPARE(button->text(), QStringLiteral("&Beep"));
        // The caption names what the next click will do: "No beep" means that the sound is now on.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("No beep"));
        bench.sim().hold_inputs(1, 1, 0xFFFF);
        QVERIFY(bench.poll()); // the first reading never beeps
        QVERIFY(bench.poll()); // a steady input makes no sound
        QVERIFY(bench.test.services.beeps.empty());
        // Only bit 0 differs from the reading before. The first poll beeps and the second, finding
        // the same word, stays silent.
        bench.sim().hold_inputs(1, 1, 0xFFFE);
        QVERIFY(bench.poll());
        QVERIFY(bench.poll());
        bench.sim().hold_inputs(1, 1, 0x7FFE); // bit 15 counts too
        QVERIFY(bench.poll());
        // One entry for each of the two changes, although five polls have run.
        QCOMPARE(bench.test.services.beeps, (std::vector<Beep>{{400, 100}, {400, 100}}));
        QTest::mouseClick(button, Qt::LeftButton);
        // Switching the sound off brings the caption back without its ampersand.
        QCOMPARE(button->text(), QStringLiteral("Beep"));
        // The reading changes again while the sound is off, so the number of beeps must stay at 2.
        bench.sim().hold_inputs(1, 1, 0xFFFF);
        QVERIFY(bench.poll());
        QCOMPARE(bench.test.services.beeps.size(), std::size_t{2});
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("No beep"));
    }

    void ok_switches_the_outputs_off_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("writes"); // records sent: the refused half of a pair sends nothing
        QTest::newRow("ML12-16") << 2 << 1;
        QTest::newRow("ML12-8") << 3 << 1;
        QTest::newRow("ML13") << 4 << 1;
        QTest::newRow("ML14") << 5 << 1;
        QTest::newRow("ML15-8") << 6 << 1;
        QTest::newRow("ML15-16") << 7 << 1;
        // An ML11 has no outputs, so OK has nothing to switch off and sends no record.
        QTest::newRow("ML11-16") << 0 << 0;
    }
    void ok_switches_the_outputs_off()
    {
        QFETCH(int, family);
        QFETCH(int, writes);
        const Family families[] = {ML11_16, ML11_8, ML12_16, ML12_8, ML13, ML14, ML15_8, ML15_16};
        const Family module = families[family];
        Bench bench(module);
        // Switches on one output by the route each family offers: T3 for ML14, box 10, its second
        // output, for ML13, and box 2 for the rest. An ML11 gets no click.
        if (module.type == 4)
            bench.click_ttl(3);
        else if (module.type != 1)
            bench.click(module.type == 3 ? 10 : 2);
        // An output must be on before OK, or the zero checked afterwards would prove nothing.
        QVERIFY(module.type == 1 || bench.sim().output_word(1, module.slot) != 0);
        // Leaves out the record of the click above, so that only those sent by OK are counted.
        bench.rack.simulator->clear_exchanges();
        QTest::mouseClick(find_control<QPushButton>(bench.window, IDOK), Qt::LeftButton);
        QCOMPARE(bench.window.end_result(), IDOK);
        QCOMPARE(commands_sent(bench.rack).size(), std::size_t(writes));
        QCOMPARE(bench.sim().output_word(1, module.slot), 0u);
        QVERIFY(!bench.test.timers.running(bench.window, kPollTimer));
        // A write refused while the outputs are switched off must not reach the user as a message.
        QVERIFY(bench.test.services.messages.empty());
    }

    void escape_writes_nothing()
    {
        Bench bench(ML15_16);
        bench.click(5);
        bench.rack.simulator->clear_exchanges();
        QTest::keyClick(&bench.window, Qt::Key_Escape);
        QCOMPARE(bench.window.end_result(), IDCANCEL);
        QVERIFY(commands_sent(bench.rack).empty());
        // S 5 is bit 4, 0x10. Unlike OK, leaving with Escape keeps the output on.
        QCOMPARE(bench.sim().output_word(1, 8), 0x10u);
    }

    void an_unplugged_card_freezes_the_lamps_without_a_message()
    {
        Bench bench(ML11_8);
        bench.sim().hold_inputs(1, 2, 0xFD); // line 2 reads 1
        QVERIFY(bench.poll());
        QCOMPARE(bench.green_lines(1, 8), std::set<int>{2});
        bench.sim().unplug(1);
        bench.sim().hold_inputs(1, 2, 0xFE);
        QVERIFY(bench.poll());
        QVERIFY(bench.poll()); // the timer keeps running
        QCOMPARE(bench.green_lines(1, 8), std::set<int>{2});
        QVERIFY(bench.test.services.messages.empty());
    }

    void with_an_unplugged_card_clicks_still_toggle_boxes_and_lamps()
    {
        Bench bench(ML12_8);
        bench.sim().unplug(1);
        bench.click(4);
        QVERIFY(bench.box(4)->isChecked());
        QCOMPARE(bench.green_lines(1, 8), std::set<int>{4});
        // The window keeps its own output word, and the click sets bit 3 in it even though no card
        // is there to take the write.
        QCOMPARE(bench.window.output_word(), 0x08);
        // The card is back before OK, so the write that switches the outputs off has somewhere to
        // go.
        bench.sim().plug(1);
        QTest::mouseClick(find_control<QPushButton>(bench.window, IDOK), Qt::LeftButton);
        QVERIFY(bench.test.services.messages.empty());
    }

    void an_unknown_type_leaves_the_template_alone()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        open_cards();
        DigitalTestDialog window(test.environment, nullptr);
        // Type 0x06 matches none of the families 1 to 5, so no layout is applied and no poll timer
        // starts.
        window.module = module_at(1, 1, 0x06, 0x00);
        window.open_modeless();
        rack.simulator->clear_exchanges();
        QVERIFY(!test.timers.running(window, kPollTimer));
        for (int line = 1; line <= 16; ++line) {
            // With no layout applied, both lamps of a pair are visible together, a state that
            // green_lines would report as -1 for a known family.
            QVERIFY(shown(find_control(window, output_box_id(line))));
            QVERIFY(shown(find_control(window, red_lamp_id(line))));
            QVERIFY(shown(find_control(window, green_lamp_id(line))));
        }
        // Neither the box nor OK may send a record, since the window does not know which outputs
        // such a module has.
        QTest::mouseClick(find_control<QPushButton>(window, output_box_id(1)), Qt::LeftButton);
        QTest::mouseClick(find_control<QPushButton>(window, IDOK), Qt::LeftButton);
        QVERIFY(commands_sent(rack).empty());
    }
};

// The tests create widgets and send them mouse and key events, so they need the full application
// object that QTEST_MAIN sets up.
QTEST_MAIN(DigitalTest)
#include "test_digital.moc"
