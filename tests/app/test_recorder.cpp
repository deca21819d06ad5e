// The window "Enregistreur" against the simulated rack, on its own timers:
// its traces, its CSV file, a card that stops answering, the pause, the
// cursor and the legend, and how the main window opens it.
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>

#include "analog_conversions.h"
#include "cli/readings.h"
#include "command_line.h"
#include "config_support.h"
#include "csv_file_support.h"
#include "digital_test_dialog.h"
#include "main_dialog.h"
#include "recorder_window.h"
#include "test_dispatch.h"
#include "trace_chart.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

// Card 1: a 16-line input module, an MR21 and a counter.
const char *const kRack = "ML11-16-24,MR21-20,MQ31";

// Opens the cards directly, as these tests mostly do without a main window. QVERIFY returns only
// from this helper: a failure is recorded, but the calling test goes on to its next line.
void open_the_cards()
{
    uint8_t count = 0;
    QVERIFY(VX40_OpenDevices(&count) != 0);
}

// Finds the list by its object name, which the window must therefore keep. The other helpers and
// tests reach labels, buttons and timers in the same way.
QListWidget *slot_list(const RecorderWindow &window)
{
    return window.findChild<QListWidget *>(QStringLiteral("slot_list"));
}

QString state_of(const RecorderWindow &window)
{
    return window.findChild<QLabel *>(QStringLiteral("state_label"))->text();
}

// Takes the object name and not the caption, so a change of wording does not break the tests.
void click(const RecorderWindow &window, const char *button)
{
    QTest::mouseClick(window.findChild<QAbstractButton *>(QString::fromUtf8(button)), Qt::LeftButton);
}

// Makes the ticks match `slots` exactly: those named are set, the other checkable ones are
// cleared. Slots count from 1 and rows from 0, so {1, 2} ticks rows 0 and 1.
void choose_slots(RecorderWindow &window, std::initializer_list<int> slots)
{
    QListWidget *list = slot_list(window);
    for (int row = 0; row < list->count(); ++row) {
        const bool wanted = std::find(slots.begin(), slots.end(), row + 1) != slots.end();
        // Rows of modules without inputs carry no check box and are left alone.
        if ((list->item(row)->flags() & Qt::ItemIsUserCheckable) != 0)
            list->item(row)->setCheckState(wanted ? Qt::Checked : Qt::Unchecked);
    }
}

// Keeps the chart's own order, so that index 0 is the first channel or line. The cast holds only
// as long as the charts contain nothing but line series.
QList<QLineSeries *> series_of(const RecorderWindow &window, TraceFamily family)
{
    QList<QLineSeries *> series;
    for (QAbstractSeries *one : window.chart(family)->chart()->series())
        series.append(static_cast<QLineSeries *>(one));
    return series;
}

// Gives no value for an empty series, so a waiting check can begin before the first point has been
// drawn.
std::optional<double> last_y(const QLineSeries *series)
{
    if (series->count() == 0)
        return std::nullopt;
    return series->at(series->count() - 1).y();
}

// The file dialog's next answer: a new file in `folder`.
QString answer_with_a_file(TestEnvironment &test, const QTemporaryDir &folder)
{
    // The file lies in a temporary folder that is deleted along with `folder`, so the caller must
    // keep that object until it has read the file.
    const QString path = folder.filePath(QStringLiteral("mesures.csv"));
    test.services.file_answers.push_back(path);
    return path;
}

// A window on card 1 of the rack, recording into `path` once asked.
struct OpenRecorder {
    // The final false leaves the title without "(simulation)". The cards should already be open,
    // as the window identifies its card when it is built. Changing the ticks can replace the
    // recording, so tests ask for recording() after this.
    OpenRecorder(TestEnvironment &test, std::initializer_list<int> slots)
        : window(test.services, 1, 1, false)
    {
        window.show();
        choose_slots(window, slots);
    }
    RecorderWindow window;
};

} // namespace

// The windows run on their own timers, so most checks wait with the QTRY macros. These keep the
// event loop going until the condition holds or the time is up; a plain QCOMPARE there would run
// before any reading was made.
class RecorderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void the_latest_points_are_the_simulators_values()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        // Both ends of the range, their neighbours, the two codes around the middle and two in
        // between. 0 stands for -10 V and 4095 for +10 V.
        const std::array<uint16_t, 8> codes = {0, 4095, 2047, 2048, 1, 1000, 3000, 4094};
        rack.simulator->hold_analog_inputs(1, 2, codes);
        rack.simulator->hold_inputs(1, 1, ~0x0102u & 0xFFFF); // lines 2 and 9 active
        open_the_cards();
        OpenRecorder recorder(test, {1, 2});
        const auto analog = series_of(recorder.window, TraceFamily::Analog);
        const auto digital = series_of(recorder.window, TraceFamily::Digital);
        // Slot 2 brings eight analog channels and slot 1 sixteen lines. The counter in slot 3 is
        // not ticked, so its chart must stay hidden.
        QCOMPARE(analog.size(), 8);
        QCOMPARE(digital.size(), 16);
        QVERIFY(!recorder.window.chart(TraceFamily::Counter)->isVisibleTo(&recorder.window));
        // 0x11 is the type code of the MR21-20, so the expected value comes from the same
        // conversion, one channel at a time.
        for (int channel = 0; channel < 8; ++channel)
            QTRY_COMPARE(last_y(analog[channel]), std::optional(analog_input_value(0x11, codes[channel])));
        TraceChart *lines = recorder.window.chart(TraceFamily::Digital);
        for (int line = 0; line < 16; ++line) {
            QTRY_VERIFY(last_y(digital[line]).has_value());
            QCOMPARE(lines->trace_value(static_cast<std::size_t>(line), *last_y(digital[line])),
                     (line == 1 || line == 8) ? 1.0 : 0.0);
        }
        // The slot letter, then the input: slot 2 is B.
        QCOMPARE(analog[0]->name(), QStringLiteral("B E1"));
        QVERIFY(state_of(recorder.window).startsWith(QStringLiteral("Lecture de la carte 1 toutes les 100 ms.")));
        // Another period takes effect at once; the spin box keeps to 10 ms .. 1 s.
        auto *period = recorder.window.findChild<QSpinBox *>(QStringLiteral("read_period"));
        // The interval is compared right after this call, with no wait, so the change must reach
        // the timer directly.
        period->setValue(20);
        QCOMPARE(recorder.window.findChild<QTimer *>(QStringLiteral("read_timer"))->interval(), 20);
        QVERIFY(state_of(recorder.window).startsWith(QStringLiteral("Lecture de la carte 1 toutes les 20 ms.")));
        // The spin box pulls values into its range: 5 becomes 10, and further down 5000 becomes
        // 1000.
        period->setValue(5);
        QCOMPARE(period->value(), 10);
        period->setValue(5000);
        QCOMPARE(period->value(), 1000);
    }

    void a_recording_has_the_rows_and_columns_of_vx40_watch()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        open_the_cards();
        QTemporaryDir folder;
        const QString path = answer_with_a_file(test, folder);
        // The MR21 gives eight columns and the counter two, the value and the irq. With the time
        // that makes the eleven cells checked below.
        OpenRecorder recorder(test, {2, 3});
        // There is nothing to stop before a recording has begun.
        QVERIFY(!recorder.window.findChild<QAbstractButton *>(QStringLiteral("stop_button"))->isEnabled());
        click(recorder.window, "record_button");
        QCOMPARE(test.services.file_requests.size(), std::size_t{1});
        const OpenFileRequest &request = test.services.file_requests.front();
        QVERIFY(request.save);
        QCOMPARE(request.default_extension, QStringLiteral("*.csv"));
        QVERIFY(!slot_list(recorder.window)->isEnabled()); // the columns stay as they are
        QTRY_VERIFY(recorder.window.recording()->csv().rows() >= 5);
        click(recorder.window, "stop_button");
        // Taken after the stop, so the number is final and can be set against the lines of the
        // file.
        const std::size_t rows = recorder.window.recording()->csv().rows();
        QVERIFY(!recorder.window.recording()->csv().is_open());
        QVERIFY(slot_list(recorder.window)->isEnabled());

        const QStringList lines = file_lines(path);
        // One line more than the rows, for the header.
        QCOMPARE(lines.size(), static_cast<qsizetype>(1 + rows));
        QCOMPARE(lines.front(), QStringLiteral("time,1B.ch1,1B.ch2,1B.ch3,1B.ch4,1B.ch5,1B.ch6,1B.ch7,1B.ch8,"
                                               "1C.value,1C.irq"));
        for (qsizetype row = 1; row < lines.size(); ++row) {
            const QStringList cells = lines[row].split(QLatin1Char(','));
            QCOMPARE(cells.size(), 11);
            bool number = false;
            QVERIFY(qAbs(cells[1].toDouble(&number)) <= 10.0 && number);
        }
        // Nothing more is written after "Arrêter".
        const std::size_t reads = recorder.window.recording()->reads();
        // Stopping ends the file, not the reading. At least three more reads must go by before the
        // file is seen to have kept its length.
        QTRY_VERIFY(recorder.window.recording()->reads() > reads + 2);
        QCOMPARE(file_lines(path).size(), lines.size());
    }

    void a_cancelled_or_refused_file_records_nothing()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        open_the_cards();
        // The first click gets an empty answer, which is a cancelled dialog; the second gets a
        // path in a folder that does not exist.
        test.services.file_answers = {QString(), QStringLiteral("/nonexistent-folder/mesures.csv")};
        OpenRecorder recorder(test, {2});
        click(recorder.window, "record_button");
        // Cancelling is the user's choice and brings no message; only the refused path does.
        QVERIFY(test.services.messages.empty());
        click(recorder.window, "record_button");
        QCOMPARE(test.services.message_texts(),
                 QStringList{QStringLiteral("Impossible d'écrire dans le fichier « /nonexistent-folder/mesures.csv ».")});
        QVERIFY(!recorder.window.recording()->csv().is_open());
        // The list is locked only while a file is being written, so after both failures it can
        // still be changed.
        QVERIFY(slot_list(recorder.window)->isEnabled());
    }

    void an_unplugged_card_shows_its_state_and_the_file_keeps_what_was_read()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        open_the_cards();
        QTemporaryDir folder;
        const QString path = answer_with_a_file(test, folder);
        OpenRecorder recorder(test, {1, 2});
        click(recorder.window, "record_button");
        QTRY_VERIFY(recorder.window.recording()->csv().rows() >= 3);
        // Pulled out in the middle of a recording, with at least three rows already written.
        rack.simulator->unplug(1);
        QTRY_VERIFY(state_of(recorder.window).startsWith(
            QStringLiteral("Carte 1 : pas de réponse (débranchée ou fermée ?). Nouvel essai chaque seconde")));
        auto *timer = recorder.window.findChild<QTimer *>(QStringLiteral("read_timer"));
        // The timer keeps running at the slower retry period, and so the window can recover
        // without help from the user.
        QCOMPARE(timer->interval(), kRetryPeriodMs);
        QVERIFY(timer->isActive());
        // The label speaks of the card, while the tool tip holds the detail: the reading failed at
        // slot A, the first of the two chosen.
        QVERIFY(recorder.window.findChild<QLabel *>(QStringLiteral("state_label"))->toolTip().contains(
            QStringLiteral("card 1 slot A")));
        // Every row read so far is in the file, whole, while the window stays open.
        const std::size_t rows = recorder.window.recording()->csv().rows();
        // Read while the recording is still open, so the rows must already have reached the file
        // and not wait in a buffer.
        const QStringList lines = file_lines(path);
        QCOMPARE(lines.size(), static_cast<qsizetype>(1 + rows));
        // As many commas as the header means that no row was cut short by the lost card.
        for (qsizetype row = 1; row < lines.size(); ++row)
            QCOMPARE(lines[row].count(QLatin1Char(',')), lines.front().count(QLatin1Char(',')));
        // Plugged back and opened again (as a card change in the main window
        // does), it reads again at its period into the same file.
        rack.simulator->plug(1);
        // Plugging in is not enough: the card has to be opened again before the next retry can
        // read it.
        open_the_cards();
        // The retry comes once a second, so the wait must be well above that.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.window.recording()->csv().rows() > rows, 5000);
        QTRY_COMPARE(timer->interval(), kDefaultReadPeriodMs);
        QVERIFY(state_of(recorder.window).startsWith(QStringLiteral("Lecture de la carte 1")));
        // Closing the window ends the recording too; the row count and the file must then agree.
        recorder.window.close();
        QCOMPARE(file_lines(path).size(), static_cast<qsizetype>(1 + recorder.window.recording()->csv().rows()));
    }

    void pause_freezes_the_view_while_recording_goes_on()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        open_the_cards();
        QTemporaryDir folder;
        answer_with_a_file(test, folder);
        OpenRecorder recorder(test, {2});
        click(recorder.window, "record_button");
        const QLineSeries *first = series_of(recorder.window, TraceFamily::Analog).front();
        // Waits until something is drawn, so that the frozen view compared below is not an empty
        // one.
        QTRY_VERIFY(first->count() >= 2);
        click(recorder.window, "pause_button");
        // A copy of the points, which stays as it is when the series is changed later.
        const QList<QPointF> frozen = first->points();
        const std::size_t rows = recorder.window.recording()->csv().rows();
        // Five more rows show that reading and writing went on, so an unchanged series really is
        // due to the pause.
        QTRY_VERIFY(recorder.window.recording()->csv().rows() >= rows + 5);
        QCOMPARE(first->points(), frozen);
        QVERIFY(state_of(recorder.window).contains(QStringLiteral("Affichage figé")));
        // The same button lets the view go again.
        click(recorder.window, "pause_button");
        QTRY_VERIFY(first->points() != frozen);
    }

    void a_minimised_window_reads_on_and_its_charts_catch_up_when_restored()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        // All channels hold the same code, so one series is enough to follow the change from 100
        // to 3000.
        rack.simulator->hold_analog_inputs(1, 2, {100, 100, 100, 100, 100, 100, 100, 100});
        open_the_cards();
        OpenRecorder recorder(test, {2});
        const QLineSeries *first = series_of(recorder.window, TraceFamily::Analog).front();
        const double before = analog_input_value(0x11, 100);
        QTRY_COMPARE(last_y(first), std::optional(before));
        recorder.window.showMinimized();
        QVERIFY(recorder.window.isMinimized());
        // Changed only once the window is minimised, so the new value cannot have been drawn
        // before.
        rack.simulator->hold_analog_inputs(1, 2, {3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000});
        const double after = analog_input_value(0x11, 3000);
        // The buffer behind the first trace already has the new value. Reading goes on; only the
        // drawing waits.
        QTRY_COMPARE(recorder.window.recording()->buffer(0).latest()->value, after);
        // The charts had their turns to be redrawn, and were left alone.
        QSignalSpy redraw_turns(recorder.window.findChild<QTimer *>(QStringLiteral("view_timer")), &QTimer::timeout);
        // The spy starts after the new value has reached the buffer, so both turns counted here
        // could have drawn it.
        QTRY_VERIFY(redraw_turns.count() >= 2);
        QCOMPARE(last_y(first), std::optional(before));
        recorder.window.showNormal();
        // Not a waiting check: the charts must have caught up by the time showNormal() returns.
        QCOMPARE(last_y(first), std::optional(after));
    }

    void the_cursor_reads_every_visible_trace_and_the_legend_hides_one()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        // The first two channels sit at the ends of the range, which gives the -10.000 V and
        // 10.000 V looked for below.
        rack.simulator->hold_analog_inputs(1, 2, {0, 4095, 2048, 2048, 2048, 2048, 2048, 2048});
        open_the_cards();
        OpenRecorder recorder(test, {2});
        TraceChart *chart = recorder.window.chart(TraceFamily::Analog);
        const QLineSeries *first = series_of(recorder.window, TraceFamily::Analog).front();
        QTRY_VERIFY(first->count() >= 2);
        // The x of a point is the time in milliseconds since the epoch, as the conversion to a
        // clock time further down relies on.
        const double time = first->at(first->count() - 1).x();
        const QString reading = chart->reading_at(*recorder.window.recording(), time);
        QVERIFY2(reading.contains(QStringLiteral("B E1 = -10.000 V")), qPrintable(reading));
        QVERIFY(reading.contains(QStringLiteral("B E2 = 10.000 V")));
        QVERIFY(reading.startsWith(QDateTime::fromMSecsSinceEpoch(qint64(time)).toString(QStringLiteral("HH:mm:ss.zzz"))));

        // Sends the marker's signal directly instead of aiming the mouse at the legend. The first
        // marker belongs to the first series.
        Q_EMIT chart->chart()->legend()->markers().front()->clicked();
        QVERIFY(!first->isVisible());
        // A hidden trace is left out of the reading altogether, and the next click on its marker
        // brings it back.
        QVERIFY(!chart->reading_at(*recorder.window.recording(), time).contains(QStringLiteral("B E1 =")));
        Q_EMIT chart->chart()->legend()->markers().front()->clicked();
        QVERIFY(first->isVisible());

        // The mouse over the plot, near its right end where the points are,
        // shows the same reading below the charts.
        const QRectF plot = chart->chart()->plotArea();
        // One unit inside the right edge, so the point still counts as within the plot.
        const QPointF inside(plot.right() - 1, plot.center().y());
        // The plot area is in the chart's coordinates, so the point goes to the scene and then to
        // the view. The move is sent to the viewport, which is where a graphics view receives its
        // mouse events.
        QTest::mouseMove(chart->viewport(), chart->mapFromScene(chart->chart()->mapToScene(inside)));
        auto *readout = recorder.window.findChild<QLabel *>(QStringLiteral("cursor_readout"));
        QTRY_VERIFY(readout->text().contains(QStringLiteral("B E1 =")));
    }

    void reading_goes_on_beside_a_modal_test_window_of_the_same_card()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        open_the_cards();
        ModuleInfo info{};
        QVERIFY(VX40_GetInfosModule(1, 0, &info) != 0);
        // Slot 1 is also the module that the test window below works on, so both read the same
        // one.
        OpenRecorder recorder(test, {1, 2});
        DigitalTestDialog dialog(test.environment, nullptr);
        dialog.module = module_under_test(1, 1, info);
        // A failed check inside the script returns from the lambda only. The flag, set at its end,
        // tells the test that the script got all the way through.
        bool went_on = false;
        ModalScript script([&](QWidget &) {
            // Both read the card on this one thread, turn about: the test
            // window polls its inputs on its timer meanwhile.
            int polls = 0;
            QTimer poll;
            // The test window's timer 1 is fired by hand through the test's own timers, and only a
            // successful firing is counted.
            QObject::connect(&poll, &QTimer::timeout, [&] { polls += test.timers.fire(dialog, 1) ? 1 : 0; });
            poll.start(10);
            const std::size_t reads = recorder.window.recording()->reads();
            // Both sides must move on, at least five steps each, so neither may block the other.
            QTRY_VERIFY(recorder.window.recording()->reads() >= reads + 5 && polls >= 5);
            went_on = true;
        });
        dialog.run_modal();
        QVERIFY(script.ran());
        QVERIFY(went_on);
        // No recording was asked for, so the reads fed the traces without writing a row.
        QCOMPARE(recorder.window.recording()->csv().rows(), std::size_t{0});
        QVERIFY(state_of(recorder.window).startsWith(QStringLiteral("Lecture de la carte 1")));
    }

    void only_modules_with_inputs_can_be_chosen()
    {
        TestEnvironment test;
        // Two modules that have outputs only, then an analog input module in slot 3.
        SimulatedRack rack("ML12-16-24,MR24-10,MR22-05");
        open_the_cards();
        RecorderWindow window(test.services, 1, 1, false);
        QListWidget *list = slot_list(window);
        // One row for each of the eight slots, though only three hold a module.
        QCOMPARE(list->count(), 8);
        QCOMPARE(list->item(0)->flags() & Qt::ItemIsUserCheckable, Qt::ItemFlags());
        QCOMPARE(list->item(1)->flags() & Qt::ItemIsUserCheckable, Qt::ItemFlags());
        QCOMPARE(list->item(2)->checkState(), Qt::Checked); // the first one with inputs
        QVERIFY(window.recording() != nullptr);
        // Row 2 of the list is slot 3, counted from 1.
        QCOMPARE(window.recording()->modules().front().slot, uint8_t{3});
        list->item(2)->setCheckState(Qt::Unchecked);
        // Without a ticked slot there is no recording at all, so recording() can be null and has
        // to be checked wherever nothing may be chosen.
        QVERIFY(window.recording() == nullptr);
        QCOMPARE(state_of(window), QStringLiteral("Cochez les emplacements à suivre."));
    }

    void a_card_that_cannot_be_identified_is_tried_again()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        open_the_cards();
        // Unplugged after the opening but before the window is built, so its first identification
        // is the step that fails.
        rack.simulator->unplug(1);
        RecorderWindow window(test.services, 1, 1, false);
        QCOMPARE(state_of(window), QStringLiteral("Carte 1 : détection impossible. Nouvel essai chaque seconde."));
        // The list is filled from the identification, so it stays empty until one succeeds.
        QCOMPARE(slot_list(window)->count(), 0);
        rack.simulator->plug(1);
        open_the_cards();
        // The window tries again by itself once a second. After that it also picks the first
        // module with inputs, which is why a recording exists below.
        QTRY_VERIFY_WITH_TIMEOUT(slot_list(window)->count() == 8, 5000);
        QVERIFY(window.recording() != nullptr);
    }

    void the_main_window_opens_one_recorder()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        ModuleInfo info{};
        MainDialog main(test.environment, info);
        // Marked before the recorder is opened, whose title takes the suffix from it.
        main.mark_simulated(true);
        main.open_modeless();
        const QList<QAction *> actions = main.system_menu()->actions();
        // Finds the entry by its command number and not by its place, so other entries may be
        // added around it.
        auto entry = std::find_if(actions.begin(), actions.end(),
                                  [](const QAction *action) { return action->data().toInt() == IDM_RECORDER; });
        QVERIFY(entry != actions.end());
        QCOMPARE((*entry)->text(), QStringLiteral("&Enregistreur..."));
        (*entry)->trigger();
        // A QPointer turns null when the widget is deleted, which is what the end of this test
        // waits for.
        QPointer<QWidget> recorder = main.recorder();
        QVERIFY(recorder != nullptr);
        QVERIFY(recorder->isVisible());
        QVERIFY(!recorder->isModal());
        QCOMPARE(recorder->windowTitle(), QStringLiteral("Enregistreur (simulation)"));
        (*entry)->trigger();
        // A second request must give the window that is already open. The count of direct children
        // below makes sure that no other was created beside it.
        QCOMPARE(main.recorder(), recorder.data());
        QCOMPARE(main.findChildren<QWidget *>(QStringLiteral("recorder"), Qt::FindDirectChildrenOnly).size(), 1);
        recorder->close();
        // Closing also deletes the window, but possibly not before the event loop runs again,
        // hence the wait.
        QTRY_VERIFY(recorder == nullptr); // gone with its window
        QVERIFY(!main.has_ended());
    }

    void the_file_is_whole_when_the_program_ends()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        QTemporaryDir folder;
        const QString path = answer_with_a_file(test, folder);
        ModuleInfo info{};
        // Held by pointer so that the test can destroy the main window at a moment of its own
        // choosing and read the file afterwards.
        auto main = std::make_unique<MainDialog>(test.environment, info);
        main->open_modeless();
        main->open_recorder();
        auto *recorder = static_cast<RecorderWindow *>(main->recorder());
        click(*recorder, "record_button");
        QTRY_VERIFY(recorder->recording()->csv().rows() >= 3);
        main->send_command(IDOK); // "&Quitter": the cards are closed, the program ends
        // Taken after the cards are closed but before the main window goes, because the recorder
        // is destroyed with it.
        const std::size_t rows = recorder->recording()->csv().rows();
        main.reset();
        const QStringList lines = file_lines(path);
        QCOMPARE(lines.size(), static_cast<qsizetype>(1 + rows));
        // The last row is the one that could be cut short by the end of the program, so its cells
        // are counted against the header.
        QCOMPARE(lines.back().count(QLatin1Char(',')), lines.front().count(QLatin1Char(',')));
    }

    void titles_say_when_the_cards_are_simulated()
    {
        TestEnvironment test;
        SimulatedRack rack(kRack);
        open_the_cards();
        // The last argument alone decides the suffix: the rack is simulated in both cases.
        QCOMPARE(RecorderWindow(test.services, 1, 1, false).windowTitle(), QStringLiteral("Enregistreur"));
        QCOMPARE(RecorderWindow(test.services, 1, 1, true).windowTitle(), QStringLiteral("Enregistreur (simulation)"));
    }

    // Covers the option when given and when left out, and its mention in the usage text.
    void the_command_line_asks_for_the_recorder()
    {
        QVERIFY(parse_command_line({"--simulate", "--recorder"}).recorder);
        QVERIFY(!parse_command_line({"--simulate"}).recorder);
        QVERIFY(QString::fromStdString(usage_text()).contains(QStringLiteral("--recorder")));
    }
};

// Runs RecorderTest with a full application object, which the widgets and charts need. The moc
// include follows because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(RecorderTest)
#include "test_recorder.moc"
