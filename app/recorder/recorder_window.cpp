/*
 * Runs the live charts and CSV recording of a card's slots from two timers. read_timer_ drives
 * tick(), which reads through recording_ and marks the view stale; view_timer_ drives
 * refresh_view(), which redraws when the view is stale and not paused. A change of card or of
 * ticked slots ends in restart_recording(), which replaces recording_ and with it the buffers and
 * the CSV file. identified_ and last_outcome_ decide the reading pace and the message shown.
 * recording_ is null while no slot is ticked, so its users test it first.
 */
#include "recorder_window.h"

#include "window_title.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "main_dialog.h"
#include "trace_chart.h"
#include "window_title.h"

namespace vx40::config {

namespace {

struct TimeWindow {
    const char *label;
    double milliseconds;
};
constexpr TimeWindow kTimeWindows[] = {{"10 s", 10'000}, {"1 min", 60'000}, {"10 min", 600'000}};

const char *const kCsvTitle = "Enregistrer les mesures";
const char *const kCsvFilter = "Fichiers CSV (*.csv)|*.csv|Tous les fichiers (*.*)|*.*|";
const char *const kCsvExtension = "*.csv";

QString quoted(const QString &path) { return QStringLiteral("« %1 »").arg(path); }

} // namespace

RecorderWindow::RecorderWindow(PlatformServices &services, uint8_t card_count, uint8_t card, bool simulated,
                               QWidget *parent)
    : QWidget(parent, Qt::Window), services_(services), card_count_(card_count), card_(card)
{
    setObjectName(QStringLiteral("recorder"));
    setWindowTitle(window_title(QStringLiteral("Enregistreur"), simulated));
    build();

    // The timers are members as well as children. Members are destroyed before the QWidget base
    // deletes its children, and a destroyed timer leaves its parent's list, so neither is deleted
    // twice.
    read_timer_.setParent(this); // found by name, as the window's other parts
    view_timer_.setParent(this);
    read_timer_.setObjectName(QStringLiteral("read_timer"));
    read_timer_.setTimerType(Qt::PreciseTimer);
    connect(&read_timer_, &QTimer::timeout, this, [this] { tick(); });
    view_timer_.setObjectName(QStringLiteral("view_timer"));
    connect(&view_timer_, &QTimer::timeout, this, [this] {
        // Nobody sees a hidden or minimised window: its charts catch up when it is shown.
        if (isVisible() && !isMinimized())
            refresh_view();
    });
    view_timer_.start(kViewRefreshMs);

    for (long n = 1; n <= card_count_; ++n)
        card_choice_->addItem(card_item_text(n));
    // This does not start anything by itself: the box is connected through activated, which
    // answers to the user and not to code, hence the explicit choose_card() below.
    card_choice_->setCurrentIndex(card_ >= 1 && card_ <= card_count_ ? card_ - 1 : 0);
    choose_card();
}

RecorderWindow::~RecorderWindow() = default;

void RecorderWindow::build()
{
    // The widgets are created without a parent; the layouts, the scroll area and the splitter take
    // ownership as they are added, down from the window's own layout.
    card_choice_ = new QComboBox;
    card_choice_->setObjectName(QStringLiteral("card_choice"));
    slot_list_ = new QListWidget;
    slot_list_->setObjectName(QStringLiteral("slot_list"));
    auto *card_label = new QLabel(QStringLiteral("&Carte :"));
    card_label->setBuddy(card_choice_);
    auto *slots_label = new QLabel(QStringLiteral("&Emplacements :"));
    slots_label->setBuddy(slot_list_);

    auto *choice = new QWidget;
    auto *choice_layout = new QVBoxLayout(choice);
    choice_layout->setContentsMargins(0, 0, 0, 0);
    choice_layout->addWidget(card_label);
    choice_layout->addWidget(card_choice_);
    choice_layout->addWidget(slots_label);
    choice_layout->addWidget(slot_list_, 1);

    read_period_ = new QSpinBox;
    read_period_->setObjectName(QStringLiteral("read_period"));
    read_period_->setRange(10, 1000);
    read_period_->setSingleStep(10);
    read_period_->setValue(kDefaultReadPeriodMs);
    read_period_->setSuffix(QStringLiteral(" ms"));
    auto *period_label = new QLabel(QStringLiteral("&Période de lecture :"));
    period_label->setBuddy(read_period_);
    time_window_ = new QComboBox;
    time_window_->setObjectName(QStringLiteral("time_window"));
    for (const TimeWindow &window : kTimeWindows)
        time_window_->addItem(QString::fromUtf8(window.label));
    auto *window_label = new QLabel(QStringLiteral("&Fenêtre :"));
    window_label->setBuddy(time_window_);
    pause_ = new QPushButton(QStringLiteral("Pa&use"));
    pause_->setObjectName(QStringLiteral("pause_button"));
    pause_->setCheckable(true);
    record_ = new QPushButton(QStringLiteral("Enre&gistrer…"));
    record_->setObjectName(QStringLiteral("record_button"));
    stop_ = new QPushButton(QStringLiteral("&Arrêter"));
    stop_->setObjectName(QStringLiteral("stop_button"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(period_label);
    controls->addWidget(read_period_);
    controls->addSpacing(12);
    controls->addWidget(window_label);
    controls->addWidget(time_window_);
    controls->addStretch(1);
    controls->addWidget(pause_);
    controls->addWidget(record_);
    controls->addWidget(stop_);

    state_ = new QLabel;
    state_->setObjectName(QStringLiteral("state_label"));
    state_->setWordWrap(true);
    cursor_ = new QLabel(QStringLiteral(" "));
    cursor_->setObjectName(QStringLiteral("cursor_readout"));
    cursor_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    analog_ = new TraceChart(TraceFamily::Analog, nullptr);
    analog_->setObjectName(QStringLiteral("analog_chart"));
    digital_ = new TraceChart(TraceFamily::Digital, nullptr);
    digital_->setObjectName(QStringLiteral("digital_chart"));
    counter_ = new TraceChart(TraceFamily::Counter, nullptr);
    counter_->setObjectName(QStringLiteral("counter_chart"));

    // The charts scroll when their traces need more room than the window has.
    auto *charts = new QWidget;
    auto *charts_layout = new QVBoxLayout(charts);
    charts_layout->setContentsMargins(0, 0, 0, 0);
    for (TraceChart *chart : {analog_, digital_, counter_}) {
        charts_layout->addWidget(chart, 1);
        // Charts start explicitly hidden, and restart_recording() shows those that have traces.
        // refresh_view() relies on this flag to skip the others.
        chart->hide();
        // The chart may call this at a moment when no slot is ticked, so recording_ is tested at
        // the time of the call rather than captured.
        chart->on_cursor = [this, chart](double time_ms) {
            if (recording_)
                cursor_->setText(chart->reading_at(*recording_, time_ms));
        };
    }
    auto *scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("charts"));
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(charts);

    auto *view = new QWidget;
    auto *view_layout = new QVBoxLayout(view);
    view_layout->setContentsMargins(0, 0, 0, 0);
    view_layout->addLayout(controls);
    view_layout->addWidget(state_);
    view_layout->addWidget(scroller, 1);
    view_layout->addWidget(cursor_);

    auto *splitter = new QSplitter;
    splitter->addWidget(choice);
    splitter->addWidget(view);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({330, 770});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(1100, 760);

    connect(card_choice_, &QComboBox::activated, this, [this](int index) {
        card_ = static_cast<uint8_t>(index + 1);
        choose_card();
    });
    connect(slot_list_, &QListWidget::itemChanged, this, [this] { restart_recording(); });
    connect(read_period_, &QSpinBox::valueChanged, this, [this](int period) {
        // While the card is not identified or not answering, the timer runs at the retry pace and
        // must keep it. The new period is then picked up by tick() or restart_recording() once the
        // card answers.
        if (read_timer_.isActive() && last_outcome_ != Recording::Outcome::NoAnswer && identified_)
            read_timer_.setInterval(period);
        show_state();
    });
    connect(time_window_, &QComboBox::currentIndexChanged, this, [this] {
        if (recording_)
            recording_->set_window(window_ms());
        // A long window moves by a pixel in a second or so: it is redrawn less often.
        view_timer_.setInterval(std::max(kViewRefreshMs, static_cast<int>(window_ms() / 1000)));
        view_stale_ = true;
    });
    connect(pause_, &QPushButton::toggled, this, [this](bool paused) {
        // Leaving the pause forces a redraw at the next view tick, even if no reading has arrived
        // since. Entering it keeps whatever was pending.
        view_stale_ = view_stale_ || !paused;
        show_state();
    });
    connect(record_, &QPushButton::clicked, this, [this] { start_csv(); });
    connect(stop_, &QPushButton::clicked, this, [this] { stop_csv(); });
}

TraceChart *RecorderWindow::chart(TraceFamily family) const
{
    switch (family) {
    case TraceFamily::Analog: return analog_;
    case TraceFamily::Digital: return digital_;
    case TraceFamily::Counter: return counter_;
    }
    return nullptr;
}

double RecorderWindow::window_ms() const
{
    // currentIndex() is -1 when a combo box has no selection, which would index before the table;
    // the first window is used then.
    const int index = std::max(time_window_->currentIndex(), 0);
    return kTimeWindows[index].milliseconds;
}

bool RecorderWindow::identify()
{
    // With no card the library is not called at all. A result of 0 counts as failure, and info_ is
    // to be used only while identified_ is true.
    identified_ = card_count_ > 0 && VX40_GetInfosModule(card_, 0, &info_) != 0;
    return identified_;
}

void RecorderWindow::choose_card()
{
    // The old recording belongs to the previous card, so it goes before the new card is
    // identified, which closes its file too.
    recording_.reset();
    if (identify()) {
        fill_slot_list();
    } else {
        slot_list_->clear();
        read_timer_.start(kRetryPeriodMs); // identification is tried again
    }
    // After a failed identification this finds no modules and leaves the retry timer running,
    // while still resetting the charts, buttons and message.
    restart_recording();
}

void RecorderWindow::fill_slot_list()
{
    // Each change to an item would otherwise emit itemChanged and restart the recording on a
    // half-filled list. Both callers call restart_recording() themselves once the list is
    // complete.
    const QSignalBlocker quiet(slot_list_);
    slot_list_->clear();
    bool first = true;
    for (const SlotChoice &choice : slot_choices(info_, card_)) {
        auto *item = new QListWidgetItem(choice_label(choice), slot_list_);
        item->setToolTip(item->text());
        // The slot number travels with the item, so restart_recording() can find its module
        // without relying on the row.
        item->setData(Qt::UserRole, choice.module.slot);
        if (choice.family) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            // The first module that has inputs is shown at once.
            item->setCheckState(first ? Qt::Checked : Qt::Unchecked);
            first = false;
        } else {
            // No check state is set here, so the item reads as unchecked and restart_recording()
            // passes over it.
            item->setFlags(Qt::NoItemFlags);
        }
    }
}

void RecorderWindow::restart_recording()
{
    std::vector<tool::SlotModule> modules;
    if (identified_) {
        // The choices are rebuilt from info_ in slot order, so slot 3 is found at index 2. info_
        // must therefore be the identification that filled the list.
        const std::vector<SlotChoice> choices = slot_choices(info_, card_);
        for (int row = 0; row < slot_list_->count(); ++row) {
            const QListWidgetItem *item = slot_list_->item(row);
            if (item->checkState() == Qt::Checked)
                modules.push_back(choices[static_cast<std::size_t>(item->data(Qt::UserRole).toInt() - 1)].module);
        }
    }
    // Destroying the recording drops its curves and closes its CSV file. The list is disabled
    // while a file is open, so ticking a slot cannot cut a file short.
    recording_.reset();
    last_outcome_ = Recording::Outcome::Read;
    file_failed_ = false;
    cursor_->setText(QStringLiteral(" "));
    if (!modules.empty()) {
        recording_ = std::make_unique<Recording>(std::move(modules));
        // The buffers are created with their default window, so the chosen one is set before the
        // first reading.
        recording_->set_window(window_ms());
    }
    for (TraceChart *chart : {analog_, digital_, counter_})
        chart->setVisible(recording_ && chart->show_traces(*recording_));
    // With nothing ticked, the timer stops if the card is known. If it is not, the timer is left
    // alone, because it is the one that retries the identification.
    if (recording_)
        read_timer_.start(read_period_->value());
    else if (identified_)
        read_timer_.stop();
    set_controls_for_recording();
    show_state();
}

void RecorderWindow::tick()
{
    if (!identified_) {
        // A card that is identified at last gets a fresh list with its first readable slot ticked.
        // restart_recording() also brings the timer back to the chosen period; reading begins at
        // the next tick.
        if (identify()) {
            fill_slot_list();
            restart_recording();
        }
        return;
    }
    if (!recording_)
        return;
    last_outcome_ = recording_->read(clock());
    switch (last_outcome_) {
    // The view is not marked stale here, so the charts stay as they were at the last answer. The
    // recording and an open file are kept, and rows resume when the card answers again.
    case Recording::Outcome::NoAnswer:
        read_timer_.setInterval(kRetryPeriodMs);
        break;
    case Recording::Outcome::FileFailed:
        file_failed_ = true;
        // The path is copied because the message outlives this recording's file; it is still
        // available since closing a QFile keeps its name.
        failed_path_ = recording_->csv().path();
        set_controls_for_recording();
        [[fallthrough]];
    case Recording::Outcome::Read:
        view_stale_ = true;
        // Returns from the retry pace to the chosen period. The test avoids restarting a running
        // timer at each reading, which setInterval() does.
        if (read_timer_.interval() != read_period_->value())
            read_timer_.setInterval(read_period_->value());
        break;
    }
    show_state();
}

void RecorderWindow::redraw_now()
{
    // Forces a redraw without a new reading; a pressed pause button still prevents it.
    view_stale_ = true;
    refresh_view();
}

void RecorderWindow::refresh_view()
{
    // The early return leaves view_stale_ set during a pause, so readings taken meanwhile are
    // drawn afterwards.
    if (!recording_ || pause_->isChecked() || !view_stale_)
        return;
    view_stale_ = false;
    const double now_ms = epoch_ms(clock());
    for (TraceChart *chart : {analog_, digital_, counter_})
        if (!chart->isHidden())
            chart->refresh(*recording_, now_ms, window_ms());
}

void RecorderWindow::start_csv()
{
    if (!recording_)
        return;
    OpenFileRequest request{QString::fromUtf8(kCsvTitle), QString::fromUtf8(kCsvFilter),
                            QString::fromUtf8(kCsvExtension), kOverwritePrompt | kHideReadOnly};
    request.save = true;
    const std::optional<QString> path = services_.open_file(this, request);
    // recording_ is tested again because it may have been replaced or dropped while the dialog was
    // open.
    if (!path || !recording_)
        return;
    if (!recording_->record_to(*path)) {
        services_.message_box(this, QStringLiteral("Impossible d'écrire dans le fichier %1.").arg(quoted(*path)),
                              MessageIcon::Warning);
        return;
    }
    // A new file clears the notice of an earlier write failure; stopping a recording does not.
    file_failed_ = false;
    set_controls_for_recording();
    show_state();
}

void RecorderWindow::stop_csv()
{
    if (recording_)
        recording_->stop_recording();
    set_controls_for_recording();
    show_state();
}

void RecorderWindow::set_controls_for_recording()
{
    const bool writing = recording_ && recording_->csv().is_open();
    // The card and slots are locked while a file is open: changing either would replace the
    // recording, and the header already written fits only the present modules.
    card_choice_->setEnabled(!writing);
    slot_list_->setEnabled(!writing);
    record_->setEnabled(recording_ != nullptr && !writing);
    stop_->setEnabled(writing);
}

void RecorderWindow::show_state()
{
    QString text;
    // The order matters: an unidentified card also has no recording, and must be reported as such
    // rather than as a missing choice.
    if (!identified_)
        text = QStringLiteral("Carte %1 : détection impossible. Nouvel essai chaque seconde.").arg(card_);
    else if (!recording_)
        text = QStringLiteral("Cochez les emplacements à suivre.");
    else if (last_outcome_ == Recording::Outcome::NoAnswer)
        text = QStringLiteral("Carte %1 : pas de réponse (débranchée ou fermée ?). Nouvel essai chaque seconde ; "
                              "une carte rebranchée se rouvre en la choisissant dans la fenêtre principale.")
                   .arg(card_);
    else
        text = QStringLiteral("Lecture de la carte %1 toutes les %2 ms.").arg(card_).arg(read_period_->value());
    if (recording_ && recording_->csv().is_open())
        text += QStringLiteral(" Enregistrement dans %1 : %2 lignes.")
                    .arg(quoted(recording_->csv().path()))
                    .arg(recording_->csv().rows());
    if (file_failed_)
        text += QStringLiteral(" Écriture impossible dans %1 : enregistrement arrêté.").arg(quoted(failed_path_));
    if (pause_->isChecked())
        text += QStringLiteral(" Affichage figé (la lecture continue).");
    // This runs at each tick, so the label is touched only when its text differs, which spares
    // needless layout and repainting.
    if (state_->text() != text)
        state_->setText(text);
    // The library's own words for the failure, for whoever needs the code.
    const bool failing = recording_ && last_outcome_ == Recording::Outcome::NoAnswer;
    state_->setToolTip(failing ? QString::fromStdString(recording_->last_failure()) : QString());
}

void RecorderWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Draws at once what was read while the window was hidden, instead of waiting for the next
    // view tick.
    refresh_view();
}

void RecorderWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Restoring a minimised window comes as a state change, so it needs its own catch-up besides
    // showEvent().
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        refresh_view();
}

void RecorderWindow::closeEvent(QCloseEvent *event)
{
    // Whatever was read is in the file, which is closed with the window.
    read_timer_.stop();
    view_timer_.stop();
    if (recording_)
        recording_->stop_recording();
    event->accept();
}

} // namespace vx40::config
