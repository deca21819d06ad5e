// A modal dialog built from its template, with the operations the windows
// rely on: a modal run (Enter = default button; Escape and the close box =
// IDCANCEL), a message map with one handler per event, data exchange,
// controls shown, hidden and relabelled, combo boxes, progress and track
// bars, window timers, message boxes, the system menu and the window icon.
//
// Every control's objectName is "id" followed by its decimal control id
// ("id1013"); a control without an id is "static" followed by its place in
// the template ("static4").
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <vector>

#include "data_exchange.h"
#include "dialog_template.h"
#include "dialog_units.h"
#include "environment.h"

class QMenu;

namespace vx40::config {

// System commands: the window menu's own entries.
inline constexpr int SC_MINIMIZE = 0xF020;
inline constexpr int SC_CLOSE = 0xF060;

// A modal run ended by a quit request.
inline constexpr int kQuitResult = -1;

QString control_object_name(int id, int index_in_template);

class Dialog : public QDialog {
public:
    Dialog(const DialogTemplate &layout, Environment &environment, QWidget *parent);
    ~Dialog() override;

    // Initialises the window and runs it modally; returns the result it was ended with.
    int run_modal();
    // Initialises and shows the window without a modal loop of its own (for
    // a caller that drives it, such as a test or a screenshot).
    void open_modeless();
    bool has_ended() const { return ended_; }
    int end_result() const { return end_result_; }

    // Events, as the platform delivers them: each goes through the message
    // map, unlisted ones get the default processing.
    void send_command(int id);
    void send_selection_change(int id);
    void send_trackbar_release(int id);
    void send_timer(int id);
    void send_system_command(int command);

    // Controls.
    QWidget *control(int id) const;
    template <class Widget> Widget *control_as(int id) const { return qobject_cast<Widget *>(control(id)); }
    void show_control(int id, bool shown);
    void set_control_text(int id, const QString &text);
    QString control_text(int id) const;
    bool is_checked(int id) const;
    void set_checked(int id, bool checked);
    // Combo boxes: indexes from 0.
    void combo_insert(int id, int index, const QString &text);
    int combo_add(int id, const QString &text); // sorted into place for a Sorted combo
    void combo_select(int id, int index);
    int combo_selection(int id) const;
    void combo_reset(int id);
    // Progress and track bars: a position outside the range shows at its end.
    void set_range(int id, int low, int high);
    void set_position(int id, int position);
    int position(int id) const;

    // Timers.
    void set_timer(int id, int period_ms);
    void kill_timer(int id);

    // Message box with an OK button.
    void message_box(const QString &text, MessageIcon icon = MessageIcon::None);
    void message_box(const char *text, MessageIcon icon = MessageIcon::None);

    void end_dialog(int result);
    // Ends this run and the program after it.
    void post_quit();
    bool quit_requested() const { return quit_requested_; }

    // Members to controls (false) or back (true); false when a text does not parse.
    bool update_data(bool save_and_validate);

    // System menu: Réduire, Fermer, then what the window appends.
    QMenu *system_menu() const { return system_menu_; }
    void append_system_menu_separator();
    void append_system_menu_item(int command, const QString &text);

    const DialogBaseUnits &base_units() const { return base_units_; }
    Environment &environment() { return environment_; }

protected:
    // Message map entries.
    void map_command(int id, std::function<void()> handler);
    void map_selection_change(int id, std::function<void()> handler);
    void map_trackbar_release(int id, std::function<void()> handler);
    void map_timer(std::function<void(int)> handler);
    void map_system_command(std::function<void(int)> handler);

    // The framework's parts a window may extend: the initialisation writes
    // the members to the controls; OK reads them back and, if they are
    // valid, ends with IDOK; cancel ends with IDCANCEL.
    virtual void on_init();
    virtual void on_ok();
    virtual void on_cancel();
    virtual void exchange(DataExchange &) {}
    void default_system_command(int command);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void accept() override;

private:
    void build(const DialogTemplate &layout);
    QWidget *make_control(const ControlTemplate &item);
    void initialise();

    Environment &environment_;
    DialogBaseUnits base_units_;
    int default_id_ = IDOK;
    std::map<int, QWidget *> controls_;
    std::map<int, uint32_t> styles_;
    std::map<int, std::function<void()>> commands_;
    std::map<int, std::function<void()>> selection_changes_;
    std::map<int, std::function<void()>> trackbar_releases_;
    std::function<void(int)> timer_handler_;
    std::function<void(int)> system_command_handler_;
    QMenu *system_menu_ = nullptr;
    bool ended_ = false;
    int end_result_ = 0;
    bool quit_requested_ = false;
};

} // namespace vx40::config
