/*
 * Builds a window from a template and gives it the behaviour of a Windows dialog on top of Qt.
 * Construction creates the controls and records them by id; handlers registered through the map
 * functions then receive commands, selection changes, slider moves, timers and system commands.
 * run_modal and open_modeless first run on_init, which fills the controls from the members, while
 * on_ok reads them back and ends the window if they are valid. Closing, Escape and Qt's own accept
 * and reject are turned into commands, so a mapped handler can take them over.
 */
#include "dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSlider>

#include <algorithm>

#include "bitmaps.h"
#include "group_box.h"
#include "picture_control.h"
#include "window_title.h"

namespace vx40::config {

// Controls with IDC_STATIC share one id, so their place in the template tells them apart: index 4
// gives "static4", whereas id 1001 gives "id1001" wherever it stands.
QString control_object_name(int id, int index_in_template)
{
    if (id == IDC_STATIC)
        return QStringLiteral("static%1").arg(index_in_template);
    return QStringLiteral("id%1").arg(id);
}

namespace {

// A track bar tells its window when a move by the user settles: when the
// mouse lets go of it (after a drag or a click on its channel alike), and
// after each key step (arrows, Page Up/Down, Home/End) and wheel step, so
// that the window never shows a position that it has not acted upon.
class ReleaseWatcher final : public QObject {
public:
    // The slider becomes the parent and deletes the watcher with itself, so the creator need not
    // keep the pointer.
    ReleaseWatcher(QSlider *slider, std::function<void()> released)
        : QObject(slider), released_(std::move(released))
    {
        slider->installEventFilter(this);
        // actionTriggered comes from user actions and not from setValue, so a position set by the
        // program does not call the window back.
        connect(slider, &QAbstractSlider::actionTriggered, this, [this] {
            // The mouse's own steps (holding it on the channel) end with its release.
            if (!mouse_held_)
                notify();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the slider handles the press, so the flag is already up when a
        // click on the channel triggers its first page step. Without it, holding the mouse there
        // would notify at each repeat.
        if (event->type() == QEvent::MouseButtonPress) {
            mouse_held_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            mouse_held_ = false;
            notify();
        }
        // The base class returns false, which lets the slider handle the event as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    // Queued: after the slider has taken the event and its new position.
    void notify() { QMetaObject::invokeMethod(this, released_, Qt::QueuedConnection); }

    std::function<void()> released_;
    bool mouse_held_ = false;
};

// A Windows edit control shows its text from the first character, however
// long: Qt's line edit would show the end of a text that does not fit.
void show_from_start(QLineEdit *edit) { edit->setCursorPosition(0); }

} // namespace

Dialog::Dialog(const DialogTemplate &layout, Environment &environment, QWidget *parent)
    : QDialog(parent), environment_(environment), base_units_{}
{
    build(layout);
}

// Drops this window's timers so that none fires into a destroyed object. The environment must
// therefore outlive the window.
Dialog::~Dialog() { environment_.timers.forget(*this); }

void Dialog::build(const DialogTemplate &layout)
{
    setObjectName(QStringLiteral("dialog%1").arg(layout.id));
    setWindowTitle(window_title(QString::fromUtf8(layout.caption), environment_));
    setFont(dialog_font(layout.font, layout.point_size));
    // The base units come from the font, so the font must be set first, and both must precede the
    // window size and make_control, which convert with them.
    base_units_ = dialog_base_units(font());

    // CustomizeWindowHint switches off Qt's default title bar buttons; the close and minimise
    // buttons appear only when the template's style asks for them.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((layout.window_style & SystemMenu) != 0)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((layout.window_style & MinimizeBox) != 0)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setFixedSize(dialog_units_to_pixels(base_units_, 0, 0, layout.width, layout.height).size());

    std::vector<QWidget *> frames;
    int index = 0;
    for (const ControlTemplate &item : layout.controls) {
        QWidget *widget = make_control(item);
        widget->setObjectName(control_object_name(item.id, index));
        // IDC_STATIC controls are left out of the map, so control() cannot find them. Should
        // another id occur twice in a template, the later control replaces the earlier one in
        // lookups.
        if (item.id != IDC_STATIC) {
            controls_[item.id] = widget;
            styles_[item.id] = item.style;
        }
        if (item.kind == ControlKind::GroupBox)
            frames.push_back(widget);
        if ((item.style & DefaultButton) != 0)
            default_id_ = item.id;
        // An explicit hide keeps the control hidden when the window is shown, until show_control
        // reveals it.
        if ((item.style & Hidden) != 0)
            widget->hide();
        ++index;
    }
    // Frames stay behind the controls they surround.
    for (QWidget *frame : frames)
        frame->lower();

    if ((layout.window_style & SystemMenu) != 0) {
        system_menu_ = new QMenu(this);
        system_menu_->setObjectName(QStringLiteral("system_menu"));
        if ((layout.window_style & MinimizeBox) != 0)
            append_system_menu_item(SC_MINIMIZE, QStringLiteral("&Réduire"));
        append_system_menu_item(SC_CLOSE, QStringLiteral("&Fermer\tAlt+F4"));
        // Qt has no system menu of its own: it opens from the window's
        // context menu and with Alt+Space.
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &at) { system_menu_->popup(mapToGlobal(at)); });
        // Alt+Space opens the menu at the window's top left corner, the context menu request at
        // the pointer.
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
        connect(shortcut, &QShortcut::activated, this,
                [this] { system_menu_->popup(mapToGlobal(QPoint(0, 0))); });
    }
}

// Creates the widget for one template row and wires its user events to the send functions by id.
// Most kinds leave the switch and get the template's rectangle at the end; combo boxes and bitmaps
// return early because their height or size comes from elsewhere.
QWidget *Dialog::make_control(const ControlTemplate &item)
{
    const QString text = QString::fromUtf8(item.text);
    const QRect place = dialog_units_to_pixels(base_units_, item.x, item.y, item.width, item.height);
    const int id = item.id;
    QWidget *widget = nullptr;
    switch (item.kind) {
    case ControlKind::Label: {
        auto *label = new QLabel(text, this);
        label->setAlignment(((item.style & Centred) != 0 ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        widget = label;
        break;
    }
    case ControlKind::Edit: {
        auto *edit = new QLineEdit(text, this);
        show_from_start(edit);
        if ((item.style & ReadOnly) != 0) {
            edit->setReadOnly(true);
            // A read-only box takes the window's background colour, as a Windows edit control
            // does.
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
            edit->setPalette(palette);
        }
        if ((item.style & Centred) != 0)
            edit->setAlignment(Qt::AlignHCenter);
        // The validator restrains typing only; text set by the program is not checked against it.
        if ((item.style & DigitsOnly) != 0)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        widget = edit;
        break;
    }
    case ControlKind::PushButton: {
        auto *button = new QPushButton(text, this);
        button->setAutoDefault(false); // Enter is the window's (keyPressEvent)
        button->setDefault((item.style & DefaultButton) != 0);
        connect(button, &QPushButton::clicked, this, [this, id] { send_command(id); });
        widget = button;
        break;
    }
    case ControlKind::CheckBox: {
        QAbstractButton *box = nullptr;
        if ((item.style & PushLike) != 0) {
            auto *button = new QPushButton(text, this);
            button->setCheckable(true);
            button->setAutoDefault(false);
            box = button;
        } else {
            box = new QCheckBox(text, this);
        }
        // clicked is not emitted by setChecked, so set_checked during a data exchange does not run
        // the command handler.
        connect(box, &QAbstractButton::clicked, this, [this, id] { send_command(id); });
        widget = box;
        break;
    }
    case ControlKind::GroupBox:
        widget = new GroupBox(text, this);
        break;
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(this);
        const bool editable = (item.style & DropDownList) == 0;
        combo->setEditable(editable);
        // Otherwise Enter in the edit field would add the typed text to the list.
        if (editable)
            combo->setInsertPolicy(QComboBox::NoInsert);
        // activated reports a choice by the user, so combo_select from code does not come back as
        // a selection change.
        connect(combo, &QComboBox::activated, this, [this, id] { send_selection_change(id); });
        widget = combo;
        // The template's height is that of the open list; closed, a combo
        // box is as high as its font makes it.
        combo->setGeometry(place.x(), place.y(), place.width(), combo->sizeHint().height());
        return widget;
    }
    case ControlKind::Bitmap: {
        // For a bitmap the template's text holds the resource number; text that is not a number
        // converts to 0.
        auto *picture = new PictureControl(bitmap_resource(QString::fromUtf8(item.text).toInt()), this);
        picture->move(place.topLeft());
        return picture;
    }
    case ControlKind::ProgressBar: {
        auto *bar = new QProgressBar(this);
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
        widget = bar;
        break;
    }
    case ControlKind::TrackBar: {
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        new ReleaseWatcher(slider, [this, id] { send_trackbar_release(id); });
        widget = slider;
        break;
    }
    }
    widget->setGeometry(place);
    return widget;
}

// -- modal run --------------------------------------------------------------

void Dialog::initialise()
{
    // Reset before on_init, because on_init may itself end the window, and so that the same object
    // can be run again.
    ended_ = false;
    on_init();
}

int Dialog::run_modal()
{
    initialise();
    // When on_init has already ended the window, the event loop is skipped and the result given
    // there is returned.
    if (!ended_)
        exec();
    return end_result_;
}

void Dialog::open_modeless()
{
    initialise();
    if (!ended_)
        show();
}

void Dialog::end_dialog(int result)
{
    // Set before done(), so that a close event raised on the way out is accepted by closeEvent
    // instead of starting another close command.
    ended_ = true;
    end_result_ = result;
    done(result);
}

void Dialog::post_quit()
{
    // The flag records that the program should quit, as distinct from this one window ending.
    quit_requested_ = true;
    end_dialog(kQuitResult);
}

void Dialog::on_init() { update_data(false); }

void Dialog::on_ok()
{
    // Invalid input leaves the window open, with update_data having pointed the user to the field.
    if (update_data(true))
        end_dialog(IDOK);
}

void Dialog::on_cancel() { end_dialog(IDCANCEL); }

void Dialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses the focused push button. With the focus elsewhere, or on a toggle button,
        // it sends the template's default button id, so Enter in an edit field acts like that
        // button.
        auto *button = qobject_cast<QPushButton *>(focusWidget());
        if (button != nullptr && !button->isCheckable() && button->isVisible() && button->isEnabled())
            button->click();
        else
            send_command(default_id_);
        return;
    }
    case Qt::Key_Escape:
        send_command(IDCANCEL);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void Dialog::closeEvent(QCloseEvent *event)
{
    if (ended_) {
        event->accept();
        return;
    }
    // A close request from the window system is refused at first and sent on as SC_CLOSE, which by
    // default becomes IDCANCEL. The window closes only if the handling ends it.
    event->ignore();
    send_system_command(SC_CLOSE);
}

// Qt's own ways of ending a dialog become commands as well, so they cannot bypass the mapped
// handlers or the validation in on_ok.
void Dialog::reject() { send_command(IDCANCEL); }

void Dialog::accept() { send_command(IDOK); }

// -- message map ------------------------------------------------------------

void Dialog::map_command(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }

void Dialog::map_selection_change(int id, std::function<void()> handler)
{
    selection_changes_[id] = std::move(handler);
}

void Dialog::map_trackbar_release(int id, std::function<void()> handler)
{
    trackbar_releases_[id] = std::move(handler);
}

void Dialog::map_timer(std::function<void(int)> handler) { timer_handler_ = std::move(handler); }

void Dialog::map_system_command(std::function<void(int)> handler)
{
    system_command_handler_ = std::move(handler);
}

// A mapped handler replaces the default: a window that maps IDOK or IDCANCEL must call on_ok,
// on_cancel or end_dialog itself if it is to close. Other ids without a handler are ignored.
void Dialog::send_command(int id)
{
    if (auto handler = commands_.find(id); handler != commands_.end())
        handler->second();
    else if (id == IDOK)
        on_ok();
    else if (id == IDCANCEL)
        on_cancel();
}

void Dialog::send_selection_change(int id)
{
    if (auto handler = selection_changes_.find(id); handler != selection_changes_.end())
        handler->second();
}

void Dialog::send_trackbar_release(int id)
{
    if (auto handler = trackbar_releases_.find(id); handler != trackbar_releases_.end())
        handler->second();
}

void Dialog::send_timer(int id)
{
    if (timer_handler_)
        timer_handler_(id);
}

void Dialog::send_system_command(int command)
{
    // A mapped handler receives the standard commands too, and must pass on those it does not
    // treat to default_system_command, or minimising and closing stop working.
    if (system_command_handler_)
        system_command_handler_(command);
    else
        default_system_command(command);
}

void Dialog::default_system_command(int command)
{
    // Windows keeps the low four bits of a system command for its own use, so they are masked off
    // before comparing: 0xF063 becomes 0xF060, SC_CLOSE.
    switch (command & 0xFFF0) {
    case SC_MINIMIZE:
        showMinimized();
        break;
    case SC_CLOSE:
        send_command(IDCANCEL);
        break;
    default:
        break;
    }
}

// -- controls ---------------------------------------------------------------

QWidget *Dialog::control(int id) const
{
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void Dialog::show_control(int id, bool shown)
{
    if (QWidget *widget = control(id))
        widget->setVisible(shown);
}

void Dialog::set_control_text(int id, const QString &text)
{
    QWidget *widget = control(id);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // Unchanged text is left alone, since setting it again would move the cursor and drop the
        // user's selection when a timer refreshes the box.
        if (edit->text() != text) {
            edit->setText(text);
            show_from_start(edit);
        }
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        group->setTitle(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget); combo != nullptr && combo->isEditable()) {
        combo->setEditText(text);
    }
}

QString Dialog::control_text(int id) const
{
    QWidget *widget = control(id);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    // Unlike set_control_text, reading also works for a combo box that is not editable and gives
    // its selected item.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    return {};
}

bool Dialog::is_checked(int id) const
{
    auto *box = control_as<QAbstractButton>(id);
    return box != nullptr && box->isChecked();
}

void Dialog::set_checked(int id, bool checked)
{
    if (auto *box = control_as<QAbstractButton>(id))
        box->setChecked(checked);
}

void Dialog::combo_insert(int id, int index, const QString &text)
{
    if (auto *combo = control_as<QComboBox>(id))
        combo->insertItem(index, text);
}

// Returns the index where the item landed, or -1 when the id is no combo box. In a Sorted box the
// item goes before the first greater text, and after equal ones. The order is by characters, not
// numbers: "VX40 - 10" lands ahead of "VX40 - 2". A later insertion further up shifts the returned
// index.
int Dialog::combo_add(int id, const QString &text)
{
    auto *combo = control_as<QComboBox>(id);
    if (combo == nullptr)
        return -1;
    int index = combo->count();
    if ((styles_[id] & Sorted) != 0)
        for (int i = 0; i < combo->count(); ++i)
            if (QString::compare(combo->itemText(i), text, Qt::CaseInsensitive) > 0) {
                index = i;
                break;
            }
    combo->insertItem(index, text);
    return index;
}

void Dialog::combo_select(int id, int index)
{
    // An index past the end clears the selection: with 3 items, index 3 selects nothing.
    if (auto *combo = control_as<QComboBox>(id))
        combo->setCurrentIndex(index < combo->count() ? index : -1);
}

int Dialog::combo_selection(int id) const
{
    auto *combo = control_as<QComboBox>(id);
    return combo == nullptr ? -1 : combo->currentIndex();
}

void Dialog::combo_reset(int id)
{
    if (auto *combo = control_as<QComboBox>(id))
        combo->clear();
}

void Dialog::set_range(int id, int low, int high)
{
    if (auto *bar = control_as<QProgressBar>(id))
        bar->setRange(low, high);
    else if (auto *slider = control_as<QSlider>(id))
        slider->setRange(low, high);
}

void Dialog::set_position(int id, int position)
{
    // QProgressBar ignores a value outside its range, so 120 in a range of 0 to 100 would leave
    // the bar where it was; clamped, it shows 100. A slider limits the value itself.
    if (auto *bar = control_as<QProgressBar>(id))
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    else if (auto *slider = control_as<QSlider>(id))
        slider->setValue(position);
}

int Dialog::position(int id) const
{
    if (auto *bar = control_as<QProgressBar>(id))
        return bar->value();
    if (auto *slider = control_as<QSlider>(id))
        return slider->value();
    return 0;
}

// -- services ---------------------------------------------------------------

void Dialog::set_timer(int id, int period_ms) { environment_.timers.start(*this, id, period_ms); }

void Dialog::kill_timer(int id) { environment_.timers.stop(*this, id); }

void Dialog::message_box(const QString &text, MessageIcon icon)
{
    environment_.services.message_box(this, text, icon);
}

void Dialog::message_box(const char *text, MessageIcon icon) { message_box(QString::fromUtf8(text), icon); }

// True reads the controls into the members, false shows the members. After a failed read, members
// exchanged before the bad field already hold their new values, while that one and the later ones
// are unchanged.
bool Dialog::update_data(bool save_and_validate)
{
    DataExchange exchanger(*this, save_and_validate);
    exchange(exchanger);
    if (!exchanger.failed())
        return true;
    message_box(QString::fromUtf8(exchanger.failure_message()), MessageIcon::Warning);
    if (QWidget *widget = control(exchanger.failed_control())) {
        // Done after the message box has closed, so the focus lands on the faulty field with its
        // text selected for retyping.
        widget->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            edit->selectAll();
    }
    return false;
}

void Dialog::append_system_menu_separator()
{
    if (system_menu_ != nullptr)
        system_menu_->addSeparator();
}

void Dialog::append_system_menu_item(int command, const QString &text)
{
    // A template without SystemMenu has no menu, and the entry is silently dropped.
    if (system_menu_ == nullptr)
        return;
    QAction *action = system_menu_->addAction(text);
    action->setData(command);
    // Added entries take the same path as Close and Minimise, so their command numbers reach the
    // handler given to map_system_command. Since default_system_command masks the low four bits,
    // new numbers should differ above them.
    connect(action, &QAction::triggered, this, [this, command] { send_system_command(command); });
}

} // namespace vx40::config
