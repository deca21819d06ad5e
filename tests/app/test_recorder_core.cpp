// The recorder's decisions, apart from its window: what it reads per
// family, the points it keeps for the time window, the counters' rates, and
// the CSV rows that `vx40 watch --csv` would write for the same slots.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>

#include "analog_conversions.h"
#include "cli/failures.h"
#include "cli/readings.h"
#include "cli/slot_module.h"
#include "cli/timestamp.h"
#include "config_support.h"
#include "csv_file_support.h"
#include "csv_recording.h"
#include "recording.h"
#include "trace_buffer.h"

using namespace vx40::config;
using namespace vx40::config::test;
using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::system_clock;

namespace {

// Every expected timestamp is this instant plus a whole offset, so the rows and point times do not
// depend on the machine's clock.
const system_clock::time_point kStart{seconds(1'767'268'800)};

// The modules of card 1 of the rack, as the recorder's slot list offers them.
std::vector<vx40::tool::SlotModule> modules_of_card_1(std::initializer_list<uint8_t> wanted)
{
    // Needs a live SimulatedRack in the calling test. Either call returning 0 yields an empty
    // list, because a QtTest check cannot be used in a function that returns a value. A caller
    // notices through its own size or trace checks. Slots count from 1, so slot 1 is letter A.
    uint8_t count = 0;
    ModuleInfo info{};
    if (VX40_OpenDevices(&count) == 0 || VX40_GetInfosModule(1, 0, &info) == 0)
        return {};
    std::vector<vx40::tool::SlotModule> modules;
    for (uint8_t slot : wanted)
        modules.push_back(vx40::tool::slot_module(info, 1, slot));
    return modules;
}

} // namespace

// The class has no members: each test builds its own rack, recording or buffer, so the tests can
// run in any order. Two clocks are involved wherever a Recording reads over time. The simulator's
// clock decides what the modules show, and the time given to read() decides where the points and
// rows land. A test that checks rates or rows must move both by the same amount.
class RecorderCoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // -- what is read -------------------------------------------------------

    void each_family_gives_its_traces()
    {
        // The text fills slots 1 to 6 only, so slot 8 below stands for an empty slot. Slot 7 is
        // left out of the list, which makes the last list position differ from its slot number.
        SimulatedRack rack("ML11-8-24,MR23,MQ31,ML12-16-24,MR24-10,ML14-5");
        const auto modules = modules_of_card_1({1, 2, 3, 4, 5, 6, 8});
        QCOMPARE(modules.size(), std::size_t{7});
        // In the order of the slots asked for. No family must go with no traces, whether the slot
        // holds a module without inputs (slots 4 and 5) or nothing at all (slot 8).
        const std::pair<std::optional<TraceFamily>, int> expected[] = {
            {TraceFamily::Digital, 8}, {TraceFamily::Analog, 8}, {TraceFamily::Counter, 2},
            {std::nullopt, 0},         {std::nullopt, 0},        {TraceFamily::Digital, 16},
            {std::nullopt, 0}};
        for (std::size_t i = 0; i < modules.size(); ++i) {
            QCOMPARE(family_of(modules[i]), expected[i].first);
            QCOMPARE(traces_of(modules[i], i).size(), std::size_t(expected[i].second));
        }
        const auto analog = traces_of(modules[1], 1);
        QCOMPARE(analog.front().name, QStringLiteral("B E1"));
        QCOMPARE(analog.front().unit, QStringLiteral("mA"));
        QCOMPARE(analog.back().high, 20.0);
        // A counter gives two traces from one reading: the count itself first, then the rate
        // worked out from successive counts.
        const auto counter = traces_of(modules[2], 2);
        QCOMPARE(counter[1].name, QStringLiteral("C débit"));
        QCOMPARE(counter[1].unit, QStringLiteral("/s"));
    }

    void slots_without_inputs_say_so()
    {
        SimulatedRack rack("ML12-16-24,ML11-16-24");
        uint8_t count = 0;
        ModuleInfo info{};
        QVERIFY(VX40_OpenDevices(&count) && VX40_GetInfosModule(1, 0, &info));
        // All eight slots are offered, filled or not. No family alone does not tell the two cases
        // apart: a fitted module that has nothing to read carries the extra words in its label,
        // and an empty slot does not.
        const auto choices = slot_choices(info, 1);
        QCOMPARE(choices.size(), std::size_t{8});
        QVERIFY(!choices[0].family);
        QVERIFY(choice_label(choices[0]).endsWith(QStringLiteral("(rien à lire)")));
        QCOMPARE(choice_label(choices[1]), QStringLiteral("B  ML11-16-24 : 16 entrées digitales optoisolées"));
        QVERIFY(!choices[7].family);
        QVERIFY(!choice_label(choices[7]).contains(QStringLiteral("rien à lire")));
    }

    // -- points kept --------------------------------------------------------

    void a_buffer_keeps_the_window_from_its_left_edge()
    {
        TraceBuffer buffer(1000, 1000); // one bucket per millisecond
        // 51 samples, the last at 5000. The window then starts at 5000 - 1000 = 4000, and the
        // samples from 4000 to 5000 in steps of 100 make the 11 points expected.
        for (int t = 0; t <= 5000; t += 100)
            buffer.append(t, t / 100.0);
        const auto points = buffer.points();
        QCOMPARE(points.front(), (TracePoint{4000, 40})); // the window's left edge
        QCOMPARE(points.back(), (TracePoint{5000, 50}));
        QCOMPARE(points.size(), std::size_t{11});
        // The edge moves to 4050, where no sample lies. Dropping the point at 4000 would leave the
        // trace without a value from 4050 to 4100.
        buffer.append(5050, 51); // between two samples, the point before the edge stays
        QCOMPARE(buffer.points().front(), (TracePoint{4000, 40}));
        QCOMPARE(buffer.latest()->value, 51.0);
    }

    void a_fast_trace_is_bounded_and_keeps_its_extremes()
    {
        // 10 minutes of 1 ms samples into 800 buckets.
        TraceBuffer buffer(600'000, 800);
        double low = INFINITY, high = -INFINITY;
        std::size_t most_buckets = 0;
        // Twice the window, so that old buckets have to be discarded as well as filled. Each
        // bucket spans 600'000 / 800 = 750 ms and takes in about 750 samples.
        for (int t = 0; t < 1'200'000; ++t) {
            // One sample out of 1.2 million is raised by 5, well inside the final window.
            // Averaging a bucket or keeping every n-th sample would lose it.
            const double value = std::sin(t * 0.01) + (t == 900'000 ? 5 : 0);
            buffer.append(t, value);
            most_buckets = std::max(most_buckets, buffer.bucket_count());
            // Only samples of the last ten minutes count towards the expected extremes, since the
            // earlier ones have left the window by the end.
            if (t >= 600'000) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
        // The limit is checked on the highest count seen during the run, not just the final one.
        // It leaves two buckets beyond the 800 asked for.
        QVERIFY(most_buckets <= 802);
        const auto points = buffer.points();
        // At most four points per bucket on average: 3208 points stand for some 600'000 samples.
        QVERIFY(points.size() <= 4 * 802);
        double shown_low = INFINITY, shown_high = -INFINITY;
        for (const TracePoint &point : points) {
            shown_low = std::min(shown_low, point.value);
            shown_high = std::max(shown_high, point.value);
        }
        QCOMPARE(shown_high, high); // the single spike survives
        QCOMPARE(shown_low, low);
        // Extremes have to come out at their place in time, not grouped by kind, or the line would
        // run backwards. Equal times pass this comparison.
        QVERIFY(std::is_sorted(points.begin(), points.end(),
                               [](const TracePoint &a, const TracePoint &b) { return a.time_ms < b.time_ms; }));
        // The newest sample is kept as itself even when it is no extreme of its bucket, so the
        // trace reaches the present.
        QCOMPARE(points.back().time_ms, 1'199'999.0);
    }

    void a_shorter_window_drops_older_points()
    {
        TraceBuffer buffer(60'000, 600);
        for (int t = 0; t <= 60'000; t += 100)
            buffer.append(t, 1);
        // The check comes after one more sample. With the newest at 60'100 the shorter window
        // starts at 50'100, and the limit of 49'000 leaves room for a point kept before that edge.
        buffer.set_window(10'000);
        buffer.append(60'100, 2);
        QVERIFY(buffer.points().front().time_ms >= 49'000);
        QCOMPARE(buffer.latest()->value, 2.0);
    }

    void an_older_sample_is_ignored()
    {
        TraceBuffer buffer;
        buffer.append(1000, 1);
        // Time may not run backwards in a buffer. The late sample is dropped, neither inserted in
        // order nor allowed to replace the value at 1000.
        buffer.append(900, 7);
        QCOMPARE(buffer.points(), (std::vector<TracePoint>{{1000, 1}}));
    }

    void lines_step_and_the_cursor_reads_the_value_held()
    {
        const std::vector<TracePoint> points = {{0, 0}, {100, 0}, {200, 1}, {300, 0}};
        // A value is held until the next sample, then jumps. Between {100, 0} and {200, 1} the
        // corner {200, 0} is added, which makes the rise vertical instead of a slope over 100 ms.
        const std::vector<TracePoint> steps = {{0, 0}, {100, 0}, {200, 0}, {200, 1}, {300, 1}, {300, 0}};
        QCOMPARE(stepped(points), steps);
        // A long run keeps its ends only.
        const std::vector<TracePoint> run = {{0, 1}, {100, 1}, {200, 1}, {300, 1}, {400, 0}, {500, 0}, {600, 0}};
        // The points at 100 and 200 add nothing to a flat line and go. The run's last point at 300
        // stays, followed by the corner {400, 1} and the new value {400, 0}; the final run then
        // keeps only its end at 600.
        const std::vector<TracePoint> run_steps = {{0, 1}, {300, 1}, {400, 1}, {400, 0}, {600, 0}};
        QCOMPARE(stepped(run), run_steps);
        QCOMPARE(stepped({{5, 1}}), (std::vector<TracePoint>{{5, 1}}));
        // Before the first sample no value is known, so there is no result. At a sample's own time
        // the new value counts already, and after the last sample its value goes on being held.
        QVERIFY(!point_at(points, -1));
        QCOMPARE(point_at(points, 250)->value, 1.0);
        QCOMPARE(point_at(points, 200)->value, 1.0);
        QCOMPARE(point_at(points, 9999)->value, 0.0);
    }

    void counter_rates_cross_the_wrap_data()
    {
        QTest::addColumn<uint32_t>("before");
        QTest::addColumn<uint32_t>("after");
        QTest::addColumn<double>("rate");
        // The readings are taken half a second apart, so a difference of 10 counts gives 20 a
        // second.
        QTest::newRow("up") << 100u << 110u << 20.0;
        QTest::newRow("down") << 110u << 100u << -20.0;
        // The difference is taken modulo 2^32 and read as signed: 5 - 0xFFFFFFFB is 10, hence +20
        // a second. The next row gives 0xFFFFFFF6, which is -10, hence -20. A plain subtraction
        // would show a jump of some four thousand million counts.
        QTest::newRow("up past 0xFFFFFFFF") << 0xFFFFFFFBu << 5u << 20.0;
        QTest::newRow("down past 0") << 5u << 0xFFFFFFFBu << -20.0;
        QTest::newRow("still") << 7u << 7u << 0.0;
    }
    void counter_rates_cross_the_wrap()
    {
        QFETCH(uint32_t, before);
        QFETCH(uint32_t, after);
        QFETCH(double, rate);
        CounterRate rates;
        // The first count has nothing to be compared with, so it gives no rate.
        QVERIFY(!rates.next(1000, before));
        QCOMPARE(*rates.next(1500, after), rate); // half a second later
        // An interval of zero would divide by zero; no rate is given instead.
        QVERIFY(!rates.next(1500, after));        // no time passed
    }

    // -- readings and CSV ---------------------------------------------------

    void the_traces_take_the_readings_in_the_dialogs_units()
    {
        SimulatedRack rack("ML11-16-24,MR21-20,MQ31");
        // Both ends of the 12-bit range and the two codes around its middle, then ordinary values.
        // Each channel has a different code, so swapped channels would show.
        const std::array<uint16_t, 8> codes = {0, 1, 2047, 2048, 4095, 1000, 3000, 123};
        rack.simulator->hold_analog_inputs(1, 2, codes);
        // The held word is active low. 0x8005 has bits 0, 2 and 15 set, and its complement 0x7FFA
        // clears just those. The mask is needed because ~ works on more than 16 bits.
        rack.simulator->hold_inputs(1, 1, ~0x8005u & 0xFFFF); // lines 1, 3 and 16 active
        Recording recording(modules_of_card_1({1, 2, 3}));
        // Traces are numbered through the modules in list order: 0 to 15 are the lines, 16 to 23
        // the channels, 24 the count and 25 its rate.
        QCOMPARE(recording.traces().size(), std::size_t{16 + 8 + 2});
        rack.simulator->set_time(0);
        QCOMPARE(recording.read(kStart), Recording::Outcome::Read);
        // Two readings are needed for a rate. In 2 s the count goes from 0 to 20, and 20 / 2 s
        // gives the 10 a second expected below.
        rack.simulator->set_time(2);
        QCOMPARE(recording.read(kStart + seconds(2)), Recording::Outcome::Read);
        for (int line = 0; line < 16; ++line)
            QCOMPARE(recording.buffer(line).latest()->value, (line == 0 || line == 2 || line == 15) ? 1.0 : 0.0);
        for (int channel = 0; channel < 8; ++channel)
            QCOMPARE(recording.buffer(16 + channel).latest()->value, analog_input_value(0x11, codes[channel]));
        QCOMPARE(recording.buffer(24).latest()->value, 20.0); // 10 counts a second
        QCOMPARE(recording.buffer(25).latest()->value, 10.0);
        QCOMPARE(recording.buffer(24).latest()->time_ms, epoch_ms(kStart + seconds(2)));
    }

    void a_module_that_does_not_answer_keeps_nothing_of_that_tick()
    {
        SimulatedRack rack("ML11-16-24,MR21-20");
        Recording recording(modules_of_card_1({1, 2}));
        QCOMPARE(recording.read(kStart), Recording::Outcome::Read);
        // The first reading has succeeded, so the buffers already hold a point that the failed
        // tick must leave alone.
        rack.simulator->unplug(1);
        QCOMPARE(recording.read(kStart + seconds(1)), Recording::Outcome::NoAnswer);
        QVERIFY(recording.last_failure().find("card 1 slot A") != std::string::npos);
        // Only complete readings are counted. A tick is kept for all modules or for none, which
        // keeps the traces of different slots aligned in time.
        QCOMPARE(recording.reads(), std::size_t{1});
        for (std::size_t trace = 0; trace < recording.traces().size(); ++trace)
            QCOMPARE(recording.buffer(trace).points().size(), std::size_t{1});
    }

    void one_slot_gives_the_rows_of_vx40_watch()
    {
        SimulatedRack rack("MR22-05");
        const auto modules = modules_of_card_1({1});
        // The same Reading goes to both formatters, so a difference can only come from the
        // formatting and not from an input that changed between two reads.
        const vx40::tool::Reading reading = vx40::tool::read_module(modules[0]);
        QCOMPARE(csv_header_of(modules, {reading}), vx40::tool::csv_header(reading));
        QCOMPARE(csv_row_of(kStart, modules, {reading}), vx40::tool::csv_row(kStart, reading));
    }

    void several_slots_have_the_columns_of_a_watch_of_those_slots()
    {
        SimulatedRack rack("ML13-24,MQ31");
        const auto modules = modules_of_card_1({1, 2});
        const std::vector<vx40::tool::Reading> readings = {vx40::tool::read_module(modules[0]),
                                                           vx40::tool::read_module(modules[1])};
        QCOMPARE(QString::fromStdString(csv_header_of(modules, readings)),
                 QStringLiteral("time,1A.E1,1A.E2,1A.E3,1A.E4,1A.E5,1A.E6,1A.E7,1A.E8,1B.value,1B.irq"));
        // The single-slot rows hold the same values: "time,word,E1..E8" and
        // "time,value,irq".
        const QStringList first = QString::fromStdString(vx40::tool::csv_row(kStart, readings[0])).split(u',');
        const QStringList second = QString::fromStdString(vx40::tool::csv_row(kStart, readings[1])).split(u',');
        const QStringList row = QString::fromStdString(csv_row_of(kStart, modules, readings)).split(u',');
        // The time is taken once, from the first row. mid(2) skips its time and its word, which
        // has no column when several slots are recorded, and mid(1) skips the second row's time: 1
        // + 8 + 2 = 11 cells.
        QCOMPARE(row, QStringList{first[0]} + first.mid(2) + second.mid(1));
    }

    void three_seconds_recorded_parse_back()
    {
        SimulatedRack rack("ML11-16-24,MR21-20,MQ31");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mesures.csv"));
        Recording recording(modules_of_card_1({1, 2, 3}));
        QVERIFY(recording.record_to(path));
        // 3 s at 100 ms: the first reading and thirty more.
        for (int step = 0; step <= 30; ++step) {
            // Both clocks advance by 100 ms a step, which is what ties the expected line and count
            // of each row to its number.
            rack.simulator->set_time(step * 0.1);
            QCOMPARE(recording.read(kStart + milliseconds(100 * step)), Recording::Outcome::Read);
        }
        recording.stop_recording();
        const QStringList lines = file_lines(path);
        QCOMPARE(lines.size(), 1 + 31);
        const QStringList header = lines.front().split(QLatin1Char(','));
        // The time, then the modules in list order. The channels therefore start at cell 1 + 16 =
        // 17 and the counter at 17 + 8 = 25.
        QCOMPARE(header.size(), 1 + 16 + 8 + 2);
        QCOMPARE(header[1], QStringLiteral("1A.E1"));
        QCOMPARE(header[17], QStringLiteral("1B.ch1"));
        QCOMPARE(header[25], QStringLiteral("1C.value"));
        // Values carry the tool's six significant digits: each is the value
        // of some code of the module.
        const auto is_a_value_of_mr21 = [](double volts) {
            // Tries all 4096 codes. Rounding to six significant digits moves a value by at most
            // 5e-6 of its size, and below 1 the tolerance stays at 5e-6 so that it does not shrink
            // to nothing near zero.
            for (unsigned code = 0; code <= 4095; ++code)
                if (qAbs(analog_input_value(0x11, code) - volts) <= 5e-6 * qMax(1.0, qAbs(volts)))
                    return true;
            return false;
        };
        for (int row = 1; row < lines.size(); ++row) {
            const QStringList cells = lines[row].split(QLatin1Char(','));
            QCOMPARE(cells.size(), header.size());
            QCOMPARE(cells[0], QString::fromStdString(vx40::tool::format_timestamp(kStart + milliseconds(100 * (row - 1)))));
            // The walking line: one active line, two steps a second.
            const int active = (row - 1) / 5 % 16;
            for (int line = 0; line < 16; ++line)
                QCOMPARE(cells[1 + line], line == active ? QStringLiteral("1") : QStringLiteral("0"));
            for (int channel = 0; channel < 8; ++channel) {
                bool number = false;
                const double volts = cells[17 + channel].toDouble(&number);
                QVERIFY2(number && is_a_value_of_mr21(volts), qPrintable(cells[17 + channel]));
            }
            // Ten counts a second is one count per row: row 1 shows 0 and row 31 shows 30.
            QCOMPARE(cells[25].toUInt(), unsigned((row - 1) / 1));
        }
    }

    void a_file_that_cannot_be_written_is_refused()
    {
        SimulatedRack rack("MR21-20");
        Recording recording(modules_of_card_1({1}));
        // The refusal comes at once, not at the first row, and leaves no half-open file behind.
        // The next reading therefore reports Read and not FileFailed.
        QVERIFY(!recording.record_to(QStringLiteral("/nonexistent-folder/mesures.csv")));
        QVERIFY(!recording.csv().is_open());
        QCOMPARE(recording.read(kStart), Recording::Outcome::Read);
    }

    void a_full_disk_stops_the_file_but_not_the_readings()
    {
        // On Linux this device can be opened, but each write to it fails as if the disk were full.
        // Systems without it skip the test.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        SimulatedRack rack("MR21-20");
        Recording recording(modules_of_card_1({1}));
        QVERIFY(recording.record_to(QStringLiteral("/dev/full")));
        // Opening succeeded, so the failure shows only with the first reading. FileFailed is
        // reported once and the file is closed; the next reading finds no file and reports Read.
        QCOMPARE(recording.read(kStart), Recording::Outcome::FileFailed);
        QVERIFY(!recording.csv().is_open());
        QCOMPARE(recording.read(kStart + seconds(1)), Recording::Outcome::Read);
        // Two points: the readings of the tick whose row could not be written were kept too.
        QCOMPARE(recording.buffer(0).points().size(), std::size_t{2});
    }
};

// The .moc include below must stay after the class, because a Q_OBJECT class declared in a source
// file needs its generated code there.
QTEST_MAIN(RecorderCoreTest)
#include "test_recorder_core.moc"
