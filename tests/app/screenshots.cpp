// Saves a PNG picture of every window of vx40-config, drawn against the
// simulated demo rack, into the folder given as argument: on the platform
// Qt is given (offscreen, or an X server) and at its scale factor
// (QT_SCALE_FACTOR), the pictures in the screen's pixels.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSlider>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>

#include "about_dialog.h"
#include "analog_input_dialog.h"
#include "analog_output_dialog.h"
#include "counter_test_dialog.h"
#include "digital_test_dialog.h"
#include "config_support.h"
#include "download_eep_dialog.h"
#include "downloading_dialog.h"
#include "french_texts.h"
#include "main_dialog.h"
#include "open_failure_text.h"
#include "qt_platform_services.h"
#include "recorder_window.h"
#include "strings.h"
#include "test_dispatch.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

// Brings one window after another into a state worth showing and grabs it through a single camera,
// which counts failed saves for the exit code. Services and timers are the recording and stepped
// ones, and simulated time is set by hand, so readings do not depend on how fast the program runs.
// The main window opens first and lives to the end as the parent of the module windows. Racks
// replace one another along the way, and their order matters because a rack's destructor clears
// the driver and card table that the next one needs.
class Camera {
public:
    explicit Camera(QString folder) : folder_(std::move(folder)) { QDir().mkpath(folder_); }

    // Leaves the window shown and goes on after a failed save; callers ignore the result because
    // the tally is kept here.
    bool take(QWidget &window, const QString &name)
    {
        window.show();
        // Lets the show, layout and posted events run, since a grab made straight away could catch
        // an unfinished window.
        QApplication::processEvents();
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
        // The window draws itself into the picture, so nothing lying over it on the screen gets
        // in. The format follows from the .png ending.
        const bool saved = window.grab().save(path);
        std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
        failures_ += saved ? 0 : 1;
        return saved;
    }

    int failures() const { return failures_; }

private:
    QString folder_;
    int failures_ = 0;
};

// A module test window on slot `slot` of the rack's card, after a few ticks.
template <class Window>
void module_window(Camera &camera, TestEnvironment &test, QWidget &parent, const ModuleInfo &info, uint8_t card,
                   uint8_t slot, const QString &name, const std::function<void(Window &)> &drive = {})
{
    Window window(test.environment, &parent);
    // The constructor is given no module, so it has to be assigned before the window opens.
    window.module = module_under_test(card, slot, info);
    window.open_modeless();
    // These ticks go straight to the window and not through the stepped timers, so they arrive
    // even at a window that has no timer 1 running.
    for (int tick = 0; tick < 3; ++tick)
        window.send_timer(1);
    // Runs after the ticks, so that what it changes is what the picture shows. An empty function
    // counts as false and is skipped.
    if (drive)
        drive(window);
    camera.take(window, name);
}

// The control must exist, as the lookup returns null for an unknown id; optional boxes are tested
// with shown() first.
void click(QWidget &window, int id) { QTest::mouseClick(find_control<QAbstractButton>(window, id), Qt::LeftButton); }

// The box is only shown, not run modally, so nobody has to press OK.
void message(Camera &camera, const QString &text, QMessageBox::Icon icon, const QString &name)
{
    QMessageBox box(icon, QStringLiteral("Config"), text, QMessageBox::Ok);
    camera.take(box, name);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Comes before the first window because widgets fetch their translated texts while they are
    // being built.
    install_french_texts(application);
    // Checked after the application object exists, because QApplication removes Qt's own options,
    // such as -platform, from the arguments. Only the folder should remain.
    if (argc != 2) {
        std::fprintf(stderr, "usage: config_screenshots FOLDER\n");
        return 2;
    }
    Camera camera(QString::fromLocal8Bit(argv[1]));
    TestEnvironment test;
    // Held by pointer so that it can be destroyed before the next rack is built.
    auto rack = std::make_unique<SimulatedRack>("");

    ModuleInfo info{};
    MainDialog window(test.environment, info);
    window.open_modeless();
    camera.take(window, QStringLiteral("main_card1"));
    // The entry is chosen from code, so the notice that a person's choice would cause is sent by
    // hand. Index 1 is the second card.
    find_control<QComboBox>(window, kCardList)->setCurrentIndex(1);
    window.send_selection_change(kCardList);
    camera.take(window, QStringLiteral("main_card2"));

    AboutDialog about(test.environment, &window);
    about.open_modeless();
    camera.take(about, QStringLiteral("about"));

    DownloadingDialog progress(test.environment, &window);
    progress.open_modeless();
    // These ticks go through the stepped timers: should the dialog stop its timer earlier, the
    // remaining ones do nothing.
    for (int tick = 0; tick < 14; ++tick)
        test.timers.fire(progress, kProgressTimer);
    camera.take(progress, QStringLiteral("downloading"));

    DownloadEepDialog eep(test.environment, &window);
    eep.open_modeless();
    find_control<QComboBox>(eep, kModuleChoice)->setCurrentIndex(17);
    eep.send_selection_change(kModuleChoice);
    camera.take(eep, QStringLiteral("download_eep"));

    // Every family, both channel variants where there are two.
    rack.reset();
    // The first rack has to be gone by now, or its destructor would later take away this rack's
    // driver. The semicolon separates two cards: the ML modules form card 1, the MR modules and
    // the MQ31 card 2.
    SimulatedRack modules("ML11-16-24,ML11-8-24,ML12-16-24,ML12-8-24,ML13-24,ML14-5,ML15-8-24,ML15-16-24;"
                          "MR21-20,MR22-05,MR23,MR27,MR24-10,MR25-20,MR26,MQ31");
    uint8_t count = 0;
    VX40_OpenDevices(&count);
    ModuleInfo digital{}, analog{};
    VX40_GetInfosModule(1, 0, &digital);
    VX40_GetInfosModule(2, 0, &analog);
    modules.simulator->set_time(0.6); // the walking input on line 2
    // In slot order of card 1, so slot 1 takes entry 0.
    const char *digital_names[] = {"digital_ml11_16", "digital_ml11_8", "digital_ml12_16", "digital_ml12_8",
                                   "digital_ml13", "digital_ml14", "digital_ml15_8", "digital_ml15_16"};
    for (uint8_t slot = 1; slot <= 8; ++slot)
        module_window<DigitalTestDialog>(camera, test, window, digital, 1, slot,
                                         QString::fromUtf8(digital_names[slot - 1]), [](DigitalTestDialog &dialog) {
                                             // A few outputs on, as a person would switch them.
                                             for (int line : {1, 3, 10})
                                                 if (shown(find_control(dialog, output_box_id(line))))
                                                     click(dialog, output_box_id(line));
                                             // Modules without this box are left alone; the lines
                                             // above are tested the same way, because the smaller
                                             // variants lack some of them.
                                             if (shown(find_control(dialog, ttl_box_id(2))))
                                                 click(dialog, ttl_box_id(2));
                                         });
    const char *input_names[] = {"analog_input_mr21", "analog_input_mr22", "analog_input_mr23", "analog_input_mr27"};
    modules.simulator->set_time(1.3);
    for (uint8_t slot = 1; slot <= 4; ++slot)
        module_window<AnalogInputDialog>(camera, test, window, analog, 2, slot,
                                         QString::fromUtf8(input_names[slot - 1]));
    const char *output_names[] = {"analog_output_mr24", "analog_output_mr25", "analog_output_mr26"};
    // The analog outputs start at slot 5, so slot 6 takes entry 1, the MR25.
    for (uint8_t slot = 5; slot <= 7; ++slot)
        module_window<AnalogOutputDialog>(camera, test, window, analog, 2, slot,
                                          QString::fromUtf8(output_names[slot - 5]), [](AnalogOutputDialog &dialog) {
                                              // Setting the value only moves the slider. The
                                              // window writes when the slider is let go, and the
                                              // release notice stands for that.
                                              auto *slider = find_control<QSlider>(dialog, kAnalogOutputChannels[1].slider);
                                              slider->setValue(3000);
                                              dialog.send_trackbar_release(kAnalogOutputChannels[1].slider);
                                          });
    // Values near zero, longer than their boxes: shown from their sign on.
    modules.simulator->hold_analog_inputs(2, 1, {2037, 2058, 2047, 2048, 2037, 2058, 2047, 2048});
    // The MR21 spreads codes 0 to 4095 over -10 to 10, so code 2037 gives 2037 * 20 / 4095 - 10,
    // about -0.0513, and code 2047 about -0.0024.
    module_window<AnalogInputDialog>(camera, test, window, analog, 2, 1, QStringLiteral("analog_input_mr21_near_zero"));
    module_window<AnalogOutputDialog>(camera, test, window, analog, 2, 6, QStringLiteral("analog_output_mr25_near_zero"),
                                      [](AnalogOutputDialog &dialog) {
                                          // One key step each, as a technician nudges a slider.
                                          for (std::size_t output = 0; output < 2; ++output) {
                                              // Zero lies between two codes: one step left of the
                                              // MR25's rest code 2048 gives 2047, about -0.0024,
                                              // and one step right gives 2049, about 0.0073.
                                              auto *slider = find_control<QSlider>(dialog, kAnalogOutputChannels[output].slider);
                                              slider->setFocus();
                                              QTest::keyClick(slider, output == 0 ? Qt::Key_Left : Qt::Key_Right);
                                              // The slider's notice is posted, so it is delivered
                                              // here, before the next slider moves or the picture
                                              // is taken.
                                              QCoreApplication::sendPostedEvents();
                                          }
                                      });
    module_window<CounterTestDialog>(camera, test, window, analog, 2, 8, QStringLiteral("counter_mq31"),
                                     [](CounterTestDialog &dialog) { click(dialog, kReadButton); });

    // The recorder on a card of each family, after 8 s of readings.
    {
        // Takes over the driver while the previous rack still exists. When this block ends the
        // driver is cleared, so nothing below it may talk to a card.
        SimulatedRack mixed("ML11-16-24,MR21-20,MQ31,MR23,ML13-24");
        VX40_OpenDevices(&count);
        RecorderWindow recorder(test.services, count, 1, true);
        auto *list = recorder.findChild<QListWidget *>(QStringLiteral("slot_list"));
        for (int row : {1, 2, 3})
            list->item(row)->setCheckState(Qt::Checked);
        // A fixed start keeps the times in the picture the same from run to run.
        const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1'767'268'800));
        for (int step = 0; step <= 80; ++step) {
            // Simulator and recorder clock advance together: step 25 is 2.5 s for one and 2500 ms
            // for the other. The 81 readings run from 0 to 8 s, both ends included.
            mixed.simulator->set_time(step * 0.1);
            recorder.clock = [start, step] { return start + std::chrono::milliseconds(100 * step); };
            recorder.read_once();
        }
        recorder.resize(1100, 1320);
        // Draws the last readings at the new size without waiting for a refresh.
        recorder.redraw_now();
        camera.take(recorder, QStringLiteral("recorder"));
    }

    {
        // Qt's own dialog, in French as the program shows it.
        QFileDialog files(&window);
        prepare_open_file_dialog(files, {QString::fromUtf8(kHexFileTitle), QString::fromUtf8(kHexFileFilter),
                                         QString::fromUtf8(kHexFileExtension), kFileMustExist | kHideReadOnly});
        files.setDirectory(QDir::rootPath());
        camera.take(files, QStringLiteral("open_file_hex"));
    }
    message(camera, QString::fromUtf8(kDriverOpenFailed), QMessageBox::NoIcon, QStringLiteral("message_driver"));
    // The error number is passed in, not provoked, so the picture needs neither a device nor
    // missing rights.
    message(camera,
            QString::fromUtf8(kDriverOpenFailed) + QStringLiteral("\n\n") +
                open_failure_paragraph(EACCES, QStringLiteral("/dev/bus/usb/001/005")),
            QMessageBox::NoIcon, QStringLiteral("message_driver_no_rights"));
    message(camera, QString::fromUtf8(kUrlFailed), QMessageBox::Warning, QStringLiteral("message_url"));
    // A failed picture does not stop the others, but it makes the run fail; 2 is kept for wrong
    // usage.
    return camera.failures() == 0 ? 0 : 1;
}
