// The dialog toolkit: templates, dialog units, keys, data exchange, controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "command_line.h"
#include "config_support.h"
#include "cp1252.h"
#include "dialog_units.h"
#include "file_filter.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

// Each entry gives the identifier, kind, text, then left, top, width and height in dialog units,
// then any styles. The order matters: a static control is looked up by its position counted from
// 0, and the group box is the ninth entry, hence "static8".
constexpr ControlTemplate kControls[] = {
    {100, ControlKind::Edit, "", 10, 10, 40, 12},
    {101, ControlKind::Edit, "", 10, 30, 40, 12},
    {102, ControlKind::CheckBox, "Case", 60, 10, 40, 10},
    {103, ControlKind::CheckBox, "S 1", 60, 30, 26, 10, PushLike},
    {104, ControlKind::ComboBox, "", 110, 10, 60, 60, DropDownList | Sorted},
    {105, ControlKind::ProgressBar, "", 110, 30, 60, 10},
    {106, ControlKind::TrackBar, "", 110, 45, 60, 15},
    {107, ControlKind::PushButton, "Caché", 10, 50, 40, 14, Hidden},
    {IDC_STATIC, ControlKind::GroupBox, "Cadre", 5, 2, 180, 70},
    {IDOK, ControlKind::PushButton, "&OK", 10, 75, 40, 14, DefaultButton},
    {IDCANCEL, ControlKind::PushButton, "&Annuler", 60, 75, 40, 14},
};

// Size 190 by 95 dialog units, 8 point font. The style has a caption and a system menu but no
// minimize box, which decides what the system menu holds.
constexpr DialogTemplate kTemplate = {900, "Essai", 190, 95, "MS Sans Serif", 8, Caption | SystemMenu,
                                      kControls};

// A window with an unsigned, a double and a check box exchanged.
class ProbeDialog : public Dialog {
public:
    // The handlers only record what reaches them, so a test can compare the full list of events.
    // The track bar's position is read at the moment of the release, not handed over by the event.
    explicit ProbeDialog(Environment &environment) : Dialog(kTemplate, environment, nullptr)
    {
        map_command(102, [this] { ++box_clicks; });
        map_trackbar_release(106, [this] { releases.push_back(position(106)); });
        map_timer([this](int id) { ticks.push_back(id); });
    }

    uint32_t count = 7;
    // Fourteen significant digits, more than default formatting prints. Six digits would show
    // 2.50061 and lose the rest when read back.
    double value = 2.5006105006105;
    bool ticked = false;
    int box_clicks = 0;
    std::vector<int> releases;
    std::vector<int> ticks;

protected:
    // One function serves both directions: opening the dialog writes the members into the
    // controls, and update_data(true) reads the controls back. Each member is tied to its control
    // here only.
    void exchange(DataExchange &exchange) override
    {
        exchange.number(100, count);
        exchange.number(101, value);
        exchange.check(102, ticked);
    }
};

} // namespace

// Most tests make a TestEnvironment, then a ProbeDialog on it, then act on the real Qt widgets
// found by their identifiers. The environment records messages and fires timers by hand, so those
// tests need neither a user nor a wait. One test uses Qt's own timers instead. A dialog's controls
// hold the members' values only once it is opened.
class ToolkitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windows_1252_texts_are_decoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("MR21-20") << QStringLiteral("MR21-20");
        // The literal is in two pieces because a hexadecimal escape takes as many digits as
        // follow: written together, the next letter e would be read as part of the number.
        QTest::newRow("latin") << QByteArray("entr\xE9" "es") << QStringLiteral("entrées");
        // From 0x80 to 0x9F this code page differs from Latin-1, which has control characters
        // there. The euro, quote and oe rows would fail with a Latin-1 decoder.
        QTest::newRow("euro") << QByteArray("\x80") << QStringLiteral("€");
        QTest::newRow("quote") << QByteArray("d\x92" "impulsions") << QStringLiteral("d’impulsions");
        QTest::newRow("oe") << QByteArray("\x9C") << QStringLiteral("œ");
        // A byte with no character becomes the replacement character and is not dropped, so the
        // text keeps its length.
        QTest::newRow("unassigned") << QByteArray("\x81") << QStringLiteral("\uFFFD");
        QTest::newRow("nbsp") << QByteArray("\xA0") << QStringLiteral("\u00A0");
    }
    void windows_1252_texts_are_decoded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(from_cp1252(bytes.constData()), text);
    }

    void a_null_text_is_empty() { QCOMPARE(from_cp1252(nullptr), QString()); }

    void dialog_units_scale_by_the_base_units()
    {
        // MS Sans Serif 8 on Windows: 6 x 13 pixels.
        const DialogBaseUnits units{6, 13};
        // Horizontally a pixel count is x * 6 / 4, vertically y * 13 / 8, rounded to the nearest.
        // The width 50 gives 75, and the height 14 gives 22.75, so 23.
        QCOMPARE(dialog_units_to_pixels(units, 4, 8, 50, 14), QRect(6, 13, 75, 23));
        // Halves round up: a width of 1 gives 1.5, so 2. The top 279 gives 453.375 and stays at
        // 453.
        QCOMPARE(dialog_units_to_pixels(units, 392, 279, 1, 1), QRect(588, 453, 2, 2));
        // The font found on the machine may differ from the Windows one, so only a plausible range
        // is required.
        const DialogBaseUnits font_units = dialog_base_units(dialog_font("MS Sans Serif", 8));
        QVERIFY(font_units.x >= 4 && font_units.x <= 9);
        QVERIFY(font_units.y >= 9 && font_units.y <= 18);
    }

    void file_filters_take_qt_form_data()
    {
        QTest::addColumn<QString>("framework");
        QTest::addColumn<QString>("qt");
        // The label already ends with its pattern, so the pattern is not added a second time. The
        // blanks around the bar go, but the double space inside the label stays.
        QTest::newRow("hex") << QStringLiteral("Fichiers Hex  (*.hex) | *.hex|")
                             << QStringLiteral("Fichiers Hex  (*.hex)");
        QTest::newRow("iic") << QStringLiteral("Fichiers I²c  (*.iic) | *.iic|")
                             << QStringLiteral("Fichiers I²c  (*.iic)");
        // Here the labels lack the patterns and receive them in brackets. Semicolons between
        // patterns become spaces, and Qt separates the filters with two semicolons.
        QTest::newRow("two pairs") << QStringLiteral("Textes|*.txt;*.log|Tous|*.*||")
                                   << QStringLiteral("Textes (*.txt *.log);;Tous (*.*)");
        QTest::newRow("no closing bar") << QStringLiteral("Images|*.png") << QStringLiteral("Images (*.png)");
    }
    void file_filters_take_qt_form()
    {
        QFETCH(QString, framework);
        QFETCH(QString, qt);
        QCOMPARE(qt_file_filter(framework), qt);
    }

    void default_extensions_become_suffixes()
    {
        // The star and the dot are both optional in front of the extension; Qt wants the bare
        // suffix.
        QCOMPARE(qt_default_suffix(QStringLiteral("*.hex")), QStringLiteral("hex"));
        QCOMPARE(qt_default_suffix(QStringLiteral(".iic")), QStringLiteral("iic"));
        QCOMPARE(qt_default_suffix(QStringLiteral("hex")), QStringLiteral("hex"));
    }

    void controls_stand_where_the_template_puts_them()
    {
        // Declared before the dialog, which takes the environment by reference, so that the dialog
        // is destroyed first.
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        // The expected rectangles use the dialog's own base units, so the test holds whatever font
        // the machine has.
        const DialogBaseUnits &units = dialog.base_units();
        QCOMPARE(dialog.size(), dialog_units_to_pixels(units, 0, 0, 190, 95).size());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Essai"));
        auto *edit = find_control<QLineEdit>(dialog, 100);
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->geometry(), dialog_units_to_pixels(units, 10, 10, 40, 12));
        QVERIFY(find_control<QCheckBox>(dialog, 102) != nullptr);
        auto *push_like = find_control<QPushButton>(dialog, 103);
        // A check box with the push-like style is built as a checkable push button. Looking for a
        // QCheckBox with this identifier would find nothing.
        QVERIFY(push_like != nullptr && push_like->isCheckable());
        // The dialog is not open here, and Qt's isVisible() would be false for each of its
        // controls.
        QVERIFY(!shown(find_control(dialog, 107)));
        QVERIFY(find_control<QPushButton>(dialog, IDOK)->isDefault());
        QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("static8")) != nullptr);
    }

    void enter_is_the_default_button_and_escape_cancels()
    {
        TestEnvironment test;
        {
            ProbeDialog dialog(test.environment);
            dialog.open_modeless();
            // The key goes to the dialog and not to a button, so it is the dialog that must find
            // the default one. Each case has a new dialog because a finished one already holds a
            // result.
            QTest::keyClick(&dialog, Qt::Key_Return);
            QCOMPARE(dialog.end_result(), IDOK);
        }
        {
            ProbeDialog dialog(test.environment);
            dialog.open_modeless();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.end_result(), IDCANCEL);
        }
        {
            ProbeDialog dialog(test.environment);
            dialog.open_modeless();
            dialog.close(); // the close box
            QVERIFY(dialog.has_ended());
            QCOMPARE(dialog.end_result(), IDCANCEL);
        }
    }

    void enter_on_a_push_like_check_box_is_still_the_default_button()
    {
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        dialog.open_modeless();
        auto *box = find_control<QPushButton>(dialog, 103);
        // In Qt a focused auto-default push button takes Enter as its own click. That would toggle
        // this box and leave the dialog open.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isChecked());
        QCOMPARE(dialog.end_result(), IDOK);
    }

    void a_modal_run_returns_the_end_result()
    {
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        // Must be set up before run_modal(), which returns only once the dialog has ended.
        // Checking ran() afterwards shows that the script's key ended it and nothing else did.
        ModalScript script([](QWidget &window) { QTest::keyClick(&window, Qt::Key_Escape); });
        QCOMPARE(dialog.run_modal(), IDCANCEL);
        QVERIFY(script.ran());
    }

    void data_exchange_writes_and_reads_back()
    {
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        dialog.open_modeless();
        QCOMPARE(find_control<QLineEdit>(dialog, 100)->text(), QStringLiteral("7"));
        QCOMPARE(find_control<QLineEdit>(dialog, 101)->text(), QStringLiteral("2.5006105006105"));
        // 2^32 - 1, the largest value the member can hold; a conversion through a signed int would
        // refuse it.
        find_control<QLineEdit>(dialog, 100)->setText(QStringLiteral("4294967295"));
        find_control<QCheckBox>(dialog, 102)->setChecked(true);
        QVERIFY(dialog.update_data(true));
        QCOMPARE(dialog.count, 4294967295u);
        QVERIFY(dialog.ticked);
    }

    void a_text_that_is_not_the_members_number_keeps_the_window_open_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << 100 << QStringLiteral("douze") << QStringLiteral("Veuillez entrer un entier positif.");
        QTest::newRow("negative") << 100 << QStringLiteral("-1") << QStringLiteral("Veuillez entrer un entier positif.");
        // One more than the largest 32-bit value. It must be refused, not wrapped round to 0.
        QTest::newRow("too large") << 100 << QStringLiteral("4294967296") << QStringLiteral("Veuillez entrer un entier positif.");
        QTest::newRow("empty") << 100 << QString() << QStringLiteral("Veuillez entrer un entier positif.");
        // The French decimal comma is refused: the field wants a point, as in the text it shows
        // itself.
        QTest::newRow("double") << 101 << QStringLiteral("1,5") << QStringLiteral("Veuillez entrer un nombre.");
    }
    void a_text_that_is_not_the_members_number_keeps_the_window_open()
    {
        QFETCH(int, control);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        dialog.open_modeless();
        find_control<QLineEdit>(dialog, control)->setText(typed);
        // The OK button reads the controls back before closing. A refused text stops the closing,
        // leaves the count as it was and gives exactly one warning.
        QTest::mouseClick(find_control<QPushButton>(dialog, IDOK), Qt::LeftButton);
        QVERIFY(!dialog.has_ended());
        QCOMPARE(dialog.count, 7u);
        QCOMPARE(test.services.messages, (std::vector<Message>{{message, MessageIcon::Warning}}));
    }

    void progress_positions_outside_the_range_show_at_its_end()
    {
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        dialog.set_range(105, 0, 2500);
        // QProgressBar ignores a value outside its range and keeps the old one. The position
        // therefore has to be brought to 2500 first, or the bar would not show as full.
        dialog.set_position(105, 2900);
        QCOMPARE(find_control<QProgressBar>(dialog, 105)->value(), 2500);
        dialog.set_position(105, -5);
        QCOMPARE(find_control<QProgressBar>(dialog, 105)->value(), 0);
    }

    void sorted_combo_boxes_sort_added_items_only()
    {
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        dialog.combo_add(104, QStringLiteral("VX40 - 2"));
        dialog.combo_add(104, QStringLiteral("VX40 - 1"));
        // Inserting at an index bypasses the sorting: "A" would sort first but stays at index 2.
        // The two added items come out in order although the higher one was added first.
        dialog.combo_insert(104, 2, QStringLiteral("A"));
        auto *combo = find_control<QComboBox>(dialog, 104);
        QCOMPARE(combo->itemText(0), QStringLiteral("VX40 - 1"));
        QCOMPARE(combo->itemText(1), QStringLiteral("VX40 - 2"));
        QCOMPARE(combo->itemText(2), QStringLiteral("A"));
        dialog.combo_select(104, 1);
        QCOMPARE(dialog.combo_selection(104), 1);
        dialog.combo_reset(104);
        QCOMPARE(combo->count(), 0);
        // After a reset there is no selection, reported as -1, even though index 1 was selected
        // before.
        QCOMPARE(dialog.combo_selection(104), -1);
    }

    void a_track_bar_reports_its_release_with_the_final_position()
    {
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        dialog.set_range(106, 0, 4095);
        dialog.open_modeless();
        auto *slider = find_control<QSlider>(dialog, 106);
        // Moving the slider from code must not count as a release: the list compared below holds a
        // single entry.
        slider->setValue(4095);
        QTest::mouseRelease(slider, Qt::LeftButton);
        // Waits in the event loop, since the report may come after the mouse event has been
        // handled.
        QTRY_COMPARE(dialog.releases, (std::vector<int>{4095}));
    }

    void timers_tick_only_while_started()
    {
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        // fire() gives false when the timer is not running, both before it is started and after it
        // is killed. Just the one accepted tick may reach the dialog.
        QVERIFY(!test.timers.fire(dialog, 1));
        dialog.set_timer(1, 10);
        QCOMPARE(test.timers.period(dialog, 1), std::optional<int>(10));
        QVERIFY(test.timers.fire(dialog, 1));
        dialog.kill_timer(1);
        QVERIFY(!test.timers.fire(dialog, 1));
        QCOMPARE(dialog.ticks, (std::vector<int>{1}));
    }

    void qt_timers_tick_in_the_event_loop()
    {
        RecordingServices services;
        QtWindowTimers timers;
        Environment environment{services, timers};
        ProbeDialog dialog(environment);
        dialog.set_timer(3, 5);
        // Two ticks show that the timer repeats. The wait ends as soon as they have come, so a
        // slow machine only takes longer.
        QTRY_VERIFY(dialog.ticks.size() >= 2);
        dialog.kill_timer(3);
        const std::size_t seen = dialog.ticks.size();
        // Six periods of 5 ms: a timer still running would have added ticks by then.
        QTest::qWait(30);
        QCOMPARE(dialog.ticks.size(), seen);
        QCOMPARE(dialog.ticks.front(), 3);
    }

    void the_system_menu_holds_the_window_commands()
    {
        TestEnvironment test;
        ProbeDialog dialog(test.environment);
        dialog.open_modeless();
        QVERIFY(dialog.system_menu() != nullptr);
        QCOMPARE(dialog.system_menu()->actions().size(), 1); // Fermer (no minimize box)
        // The menu entry takes the same way out as the close box, so the result is a cancel and
        // not an OK.
        dialog.system_menu()->actions().front()->trigger();
        QCOMPARE(dialog.end_result(), IDCANCEL);
    }

    void command_lines_parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("simulate");
        QTest::addColumn<QString>("rack");
        QTest::addColumn<QStringList>("unrecognised");
        QTest::newRow("none") << QStringList{} << false << QString() << QStringList{};
        // The bare option gives a rack that is present but empty, which differs from no option at
        // all, where there is no rack value.
        QTest::newRow("demo rack") << QStringList{"--simulate"} << true << QString() << QStringList{};
        QTest::newRow("rack") << QStringList{"--simulate=ML11-16-24;MQ31"} << true
                              << QStringLiteral("ML11-16-24;MQ31") << QStringList{};
        // Unknown words are kept in their order and do not undo the options recognised before
        // them.
        QTest::newRow("unknown") << QStringList{"--simulate", "-x", "y"} << true << QString()
                                 << QStringList{"-x", "y"};
    }
    void command_lines_parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, simulate);
        QFETCH(QString, rack);
        QFETCH(QStringList, unrecognised);
        std::vector<std::string> words;
        for (const QString &argument : arguments)
            words.push_back(argument.toStdString());
        const CommandLine line = parse_command_line(words);
        QCOMPARE(line.simulated_rack.has_value(), simulate);
        // Without the option there is no text to compare, and reading the absent value would be
        // undefined.
        if (simulate)
            QCOMPARE(QString::fromStdString(*line.simulated_rack), rack);
        QStringList left;
        for (const std::string &word : line.unrecognised)
            left.append(QString::fromStdString(word));
        QCOMPARE(left, unrecognised);
        QVERIFY(!line.help && !line.version);
    }
};

// Widgets need an application object before the first one is created; QTEST_MAIN provides it.
QTEST_MAIN(ToolkitTest)
#include "test_toolkit.moc"
