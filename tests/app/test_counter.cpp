// The counter test window: its controls, the states of "&Lire", the reset
// and the validation on OK. It never calls the library.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "counter_test_dialog.h"
#include "module_window_support.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

// One counter window over a simulated rack, opened for a given module type. The members are built
// in declaration order, and window takes test.environment, so test has to stay above it. The
// module is filled in before the window opens.
struct Bench {
    explicit Bench(uint8_t type) : rack("MQ31,MQ32,MQ33,MQ34"), window(test.environment, nullptr)
    {
        open_cards();
        // The model text stays "MQ31" for every type, so whatever differs between tests comes from
        // the type byte.
        window.module = module_at(1, 1, type, 0x00, "MQ31", "Compteur");
        window.open_modeless();
        // Drops what opening the cards left in the log; an empty log later means the window's own
        // actions sent nothing.
        rack.simulator->clear_exchanges();
    }
    QPushButton *button(int id) const { return find_control<QPushButton>(window, id); }
    QCheckBox *box(int id) const { return find_control<QCheckBox>(window, id); }
    QLineEdit *edit(int id) const { return find_control<QLineEdit>(window, id); }
    void click(int id) { QTest::mouseClick(find_control<QAbstractButton>(window, id), Qt::LeftButton); }
    bool timer_running() const { return test.timers.running(const_cast<CounterTestDialog &>(window), kCounterTimer); }

    TestEnvironment test;
    SimulatedRack rack;
    CounterTestDialog window;
};

} // namespace

// Each test builds a fresh Bench, so no state passes from one to the next. Timer ticks are fired
// by hand instead of being waited for.
class CounterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void the_window_opens_with_everything_at_zero()
    {
        Bench bench(0x21);
        QCOMPARE(bench.window.windowTitle(), QStringLiteral("Modules de comptage"));
        QCOMPARE(bench.edit(1013)->text(), QStringLiteral("MQ31"));
        for (int id : {1132, 1133, 1134, 1142, 1147})
            QCOMPARE(bench.edit(id)->text(), QStringLiteral("0"));
        for (int id : {1139, 1140, 1129, 1130, 1131})
            QVERIFY(!bench.box(id)->isChecked());
        auto *scan = find_control<QComboBox>(bench.window, 1143);
        QVERIFY(scan->isEditable());
        QCOMPARE(scan->count(), 0);
        QVERIFY(bench.button(kCountDirection)->isCheckable());
        QCOMPARE(bench.button(kReadButton)->text(), QStringLiteral("&Lire"));
    }

    void lire_switches_reading_on_and_off_for_mq31_and_mq32_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("MQ31") << 0x21;
        QTest::newRow("MQ32") << 0x22;
    }
    void lire_switches_reading_on_and_off_for_mq31_and_mq32()
    {
        QFETCH(int, type);
        Bench bench(static_cast<uint8_t>(type));
        bench.click(kReadButton);
        QCOMPARE(bench.button(kReadButton)->text(), QStringLiteral("Arrêter"));
        QCOMPARE(bench.test.timers.period(bench.window, kCounterTimer), std::optional<int>(100));
        // A tick leaves the value at 0, and the empty log at the end shows that it exchanged
        // nothing with the card.
        QVERIFY(bench.test.timers.fire(bench.window, kCounterTimer));
        QCOMPARE(bench.edit(1142)->text(), QStringLiteral("0"));
        bench.click(kReadButton);
        // The caption comes back without the ampersand it had at opening, so the two texts are not
        // interchangeable.
        QCOMPARE(bench.button(kReadButton)->text(), QStringLiteral("Lire"));
        QVERIFY(!bench.timer_running());
        QVERIFY(bench.rack.simulator->exchanges().empty());
    }

    void other_counters_stay_idle_and_untick_their_boxes()
    {
        Bench bench(0x23);
        bench.click(1129);
        QVERIFY(bench.box(1129)->isChecked()); // the box's own look, until the next refresh
        // For type 0x23 the click starts no timer and keeps the caption, yet it still refreshes
        // the window, which unticks the box ticked just before.
        bench.click(kReadButton);
        QCOMPARE(bench.button(kReadButton)->text(), QStringLiteral("&Lire"));
        QVERIFY(!bench.timer_running());
        QVERIFY(!bench.box(1129)->isChecked());
    }

    void the_reset_clears_the_values_and_the_scan_time()
    {
        Bench bench(0x22);
        bench.click(1139);
        bench.click(1131);
        QVERIFY(bench.box(1139)->isChecked());
        // The list has no entries, so the scan time can only be typed.
        find_control<QComboBox>(bench.window, 1143)->setEditText(QStringLiteral("250"));
        // Spoils the caption first, so that the check below proves the reset writes it again.
        bench.button(kCountDirection)->setText(QStringLiteral("autre"));
        bench.click(kResetButton);
        QVERIFY(!bench.box(1139)->isChecked());
        QVERIFY(!bench.box(1131)->isChecked());
        QCOMPARE(find_control<QComboBox>(bench.window, 1143)->currentText(), QString());
        QCOMPARE(bench.button(kCountDirection)->text(), QStringLiteral("Compter / décompter"));
    }

    void a_typed_preload_is_replaced_by_the_next_refresh()
    {
        Bench bench(0x21);
        bench.edit(1147)->setText(QStringLiteral("1234"));
        // Typing alone does not change the window's stored preload, still 0, and the refresh
        // caused by this click writes that value over 1234.
        bench.click(kReadButton);
        QCOMPARE(bench.edit(1147)->text(), QStringLiteral("0"));
    }

    void ok_validates_the_preload_and_stops_reading()
    {
        Bench bench(0x21);
        bench.click(kReadButton);
        // Typed after the click on "Lire" and with no tick fired before OK, since a refresh would
        // overwrite it. The refused text keeps the window open and gives one message.
        bench.edit(1147)->setText(QStringLiteral("douze"));
        bench.click(IDOK);
        QVERIFY(!bench.window.has_ended());
        QCOMPARE(bench.test.services.message_texts(), QStringList{"Veuillez entrer un entier positif."});
        // Above the signed 32-bit limit of 2147483647 but below the unsigned one of 4294967295, so
        // a signed conversion would fail here.
        bench.edit(1147)->setText(QStringLiteral("4000000000"));
        bench.click(IDOK);
        QCOMPARE(bench.window.end_result(), IDOK);
        QCOMPARE(bench.window.preload_value(), 4000000000u);
        QVERIFY(!bench.timer_running());
        QVERIFY(bench.rack.simulator->exchanges().empty());
    }
};

QTEST_MAIN(CounterTest)
#include "test_counter.moc"
