// Saves a PNG picture of every window of vx40-config, drawn offscreen
// against the simulated demo rack, into the folder given as argument.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QTest>

#include <cstdio>
#include <functional>

#include "about_dialog.h"
#include "config_support.h"
#include "download_eep_dialog.h"
#include "downloading_dialog.h"
#include "main_dialog.h"
#include "strings.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

class Camera {
public:
    explicit Camera(QString folder) : folder_(std::move(folder)) { QDir().mkpath(folder_); }

    bool take(QWidget &window, const QString &name)
    {
        window.show();
        QApplication::processEvents();
        const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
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

void message(Camera &camera, const char *text, QMessageBox::Icon icon, const QString &name)
{
    QMessageBox box(icon, QStringLiteral("Config"), QString::fromUtf8(text), QMessageBox::Ok);
    camera.take(box, name);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: config_screenshots FOLDER\n");
        return 2;
    }
    Camera camera(QString::fromLocal8Bit(argv[1]));
    TestEnvironment test;
    SimulatedRack rack("");

    ModuleInfo info{};
    MainDialog window(test.environment, info);
    window.open_modeless();
    camera.take(window, QStringLiteral("main_card1"));
    find_control<QComboBox>(window, kCardList)->setCurrentIndex(1);
    window.send_selection_change(kCardList);
    camera.take(window, QStringLiteral("main_card2"));

    AboutDialog about(test.environment, &window);
    about.open_modeless();
    camera.take(about, QStringLiteral("about"));

    DownloadingDialog progress(test.environment, &window);
    progress.open_modeless();
    for (int tick = 0; tick < 14; ++tick)
        test.timers.fire(progress, kProgressTimer);
    camera.take(progress, QStringLiteral("downloading"));

    DownloadEepDialog eep(test.environment, &window);
    eep.open_modeless();
    find_control<QComboBox>(eep, kModuleChoice)->setCurrentIndex(17);
    eep.send_selection_change(kModuleChoice);
    camera.take(eep, QStringLiteral("download_eep"));

    message(camera, kDriverOpenFailed, QMessageBox::NoIcon, QStringLiteral("message_driver"));
    message(camera, kUrlFailed, QMessageBox::Warning, QStringLiteral("message_url"));
    return camera.failures() == 0 ? 0 : 1;
}
