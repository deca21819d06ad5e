// What the window tests share: recording platform services, window timers
// stepped by the test, a simulated rack, and scripts for modal windows.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "dialog.h"
#include "environment.h"
#include "exchange_log.h"
#include "fresh_library.h"
#include "vx40.h"
#include "vx40_sim.h"

namespace vx40::config::test {

struct Message {
    QString text;
    MessageIcon icon;
    bool operator==(const Message &) const = default;
};

struct Beep {
    unsigned frequency_hz, duration_ms;
    bool operator==(const Beep &) const = default;
};

// Records every service call; answers as scripted.
class RecordingServices final : public PlatformServices {
public:
    void message_box(QWidget *, const QString &text, MessageIcon icon) override
    {
        messages.push_back({text, icon});
    }
    std::optional<QString> open_file(QWidget *, const OpenFileRequest &request) override
    {
        file_requests.push_back(request);
        if (file_answers.empty())
            return std::nullopt;
        const QString answer = file_answers.front();
        file_answers.pop_front();
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    }
    bool shell_open(const QString &target) override
    {
        shell_targets.push_back(target);
        return shell_answer;
    }
    void beep(unsigned frequency_hz, unsigned duration_ms) override
    {
        beeps.push_back({frequency_hz, duration_ms});
    }

    QStringList message_texts() const
    {
        QStringList texts;
        for (const Message &message : messages)
            texts.append(message.text);
        return texts;
    }

    std::vector<Message> messages;
    std::vector<OpenFileRequest> file_requests;
    std::deque<QString> file_answers; // the paths chosen; an empty one (or none left) cancels
    std::vector<QString> shell_targets;
    bool shell_answer = true;
    std::vector<Beep> beeps;
};

// Window timers that tick only when the test says so.
class SteppedTimers final : public WindowTimers {
public:
    void start(Dialog &window, int id, int period_ms) override { running_[&window][id] = period_ms; }
    void stop(Dialog &window, int id) override { running_[&window].erase(id); }
    void forget(Dialog &window) override { running_.erase(&window); }

    // The period of a running timer, or nothing.
    std::optional<int> period(Dialog &window, int id) const
    {
        auto timers = running_.find(&window);
        if (timers == running_.end())
            return std::nullopt;
        auto found = timers->second.find(id);
        if (found == timers->second.end())
            return std::nullopt;
        return found->second;
    }
    bool running(Dialog &window, int id) const { return period(window, id).has_value(); }

    // One tick, delivered only while the timer runs; true if delivered.
    bool fire(Dialog &window, int id)
    {
        if (!running(window, id))
            return false;
        window.send_timer(id);
        return true;
    }

private:
    std::map<Dialog *, std::map<int, int>> running_;
};

// The services and timers of one test.
struct TestEnvironment {
    RecordingServices services;
    SteppedTimers timers;
    Environment environment{services, timers};
};

// A simulated rack behind the driver seam for one test; the card table
// starts as in a freshly loaded library.
class SimulatedRack {
public:
    SimulatedRack() { vx40::test::forget_cards(); }
    explicit SimulatedRack(std::string_view rack) : SimulatedRack() { use(rack); }
    ~SimulatedRack()
    {
        simulator.reset();
        VX40_SetDriver(nullptr);
        vx40::test::forget_cards();
    }
    SimulatedRack(const SimulatedRack &) = delete;
    SimulatedRack &operator=(const SimulatedRack &) = delete;

    sim::Simulator &use(std::string_view rack)
    {
        simulator = std::make_unique<sim::Simulator>(rack);
        simulator->install();
        return *simulator;
    }

    std::vector<sim::Exchange> exchanges_of(sim::Exchange::Kind kind) const
    {
        return vx40::test::exchanges_of_kind(*simulator, kind);
    }

    std::unique_ptr<sim::Simulator> simulator;
};

// Runs `script` inside the modal loop of the next window that opens
// modally, while this object lives. A window that the script leaves open is
// then ended, so that no test hangs on it.
class ModalScript {
public:
    explicit ModalScript(std::function<void(QWidget &)> script)
        : script_(std::move(script)), before_(QApplication::activeModalWidget())
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start(5);
    }
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    bool ran() const { return ran_; }

private:
    void look()
    {
        QWidget *now = QApplication::activeModalWidget();
        if (now == nullptr || now == before_)
            return;
        poll_.stop();
        ran_ = true;
        script_(*now);
        if (now->isVisible()) {
            if (auto *dialog = dynamic_cast<Dialog *>(now))
                dialog->end_dialog(IDCANCEL);
            else if (auto *plain = qobject_cast<QDialog *>(now))
                plain->reject();
        }
    }

    std::function<void(QWidget &)> script_;
    QWidget *before_;
    QTimer poll_;
    bool ran_ = false;
};

// A control of a window by its id.
template <class Widget = QWidget> Widget *find_control(const QWidget &window, int id)
{
    return window.findChild<Widget *>(control_object_name(id, 0));
}

// The part of a line edit's text that it shows as drawn: a line edit scrolls
// its text when it paints, so it paints first.
inline QString visible_text(QLineEdit *edit)
{
    (void)edit->grab();
    const QRect inside = edit->contentsRect();
    const int first = edit->cursorPositionAt(QPoint(inside.left() + 3, inside.center().y()));
    const int last = edit->cursorPositionAt(QPoint(inside.right() - 3, inside.center().y()));
    return edit->text().mid(first, last - first);
}

// Shown in the window's layout (the window itself may not be on screen).
inline bool shown(const QWidget *control) { return control != nullptr && !control->isHidden(); }

} // namespace vx40::config::test
