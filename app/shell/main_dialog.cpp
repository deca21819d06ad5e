/*
 * Runs the main window around one shared record, last_module_info_, which card detection fills and
 * the slot tests read. on_init opens the cards, lists them, identifies card 1 and fills the slot
 * rows; card_change repeats the opening and identification for the card picked in the list. A
 * download request sets a flag and runs on_init again, so the download dialogs come before the
 * cards are detected afresh. Slot texts go into members first, and update_data(false) then shows
 * them.
 */
#include "main_dialog.h"

#include "about_dialog.h"
#include "bitmaps.h"
#include "cp1252.h"
#include "download_eep_dialog.h"
#include "downloading_dialog.h"
#include "open_failure_text.h"
#include "recorder_window.h"
#include "strings.h"
#include "templates.h"
#include "test_dispatch.h"

namespace vx40::config {

QString card_item_text(long card) { return QString::asprintf(kCardItemFormat, card); }

MainDialog::MainDialog(Environment &environment, ModuleInfo &last_module_info, QWidget *parent)
    : Dialog(dialog_template(kMainTemplate), environment, parent),
      last_module_info_(last_module_info), app_icon_(icon_resource(kIconResource))
{
    map_selection_change(kCardList, [this] { card_change(); });
    // Slots count from 1 while the button table counts from 0: button 1041 tests slot 1. The slot
    // is captured by value because the loop variable changes and is gone when the command arrives.
    for (uint8_t slot = 1; slot <= 8; ++slot)
        map_command(kTestButtons[slot - 1], [this, slot] { test_slot(slot); });
    map_command(1125, [this] { request_download(true); });
    map_command(1126, [this] { request_download(false); });
    map_command(1000, [this] { load_eeprom(); });
    map_command(1002, [] {});
    map_system_command([this](int command) { system_command(command); });
}

void MainDialog::exchange(DataExchange &exchange)
{
    exchange.number(kCardCountBox, card_count_);
    for (int slot = 0; slot < 8; ++slot) {
        exchange.text(kNameBoxes[slot], model_names_[slot]);
        exchange.text(kDescriptionBoxes[slot], descriptions_[slot]);
    }
}

// Runs at start and again after each download request, so what it does must bear repeating;
// request_download empties the card list beforehand for that reason.
void MainDialog::on_init()
{
    Dialog::on_init();
    const QString about = QString::fromUtf8(kAboutMenuEntry);
    if (system_menu() != nullptr && !about.isEmpty()) {
        // The recorder's entry goes before the About entry, which stays last.
        append_system_menu_separator();
        append_system_menu_item(IDM_RECORDER, QString::fromUtf8(kRecorderMenuEntry));
        append_system_menu_separator();
        append_system_menu_item(IDM_ABOUTBOX, about);
    }
    setWindowIcon(app_icon_);

    // Has to come before the cards are opened, so that the detection below follows the download.
    // At the first start no flag is set and this does nothing.
    run_download_steps();

    uint8_t count = 0;
    // Zero means failure here, as it does for VX40_GetInfosModule below.
    if (VX40_OpenDevices(&count) == 0) {
        message_box(with_open_failure(kDriverOpenFailed));
        post_quit();
    } else {
        card_count_ = count;
        list_cards();
        current_card_ = 1;
        if (VX40_GetInfosModule(current_card_, 0, &last_module_info_) != 0) {
            show_modules();
        } else {
            message_box(kDetectionFailed);
            for (uint8_t card = 1; card <= card_count_; ++card)
                VX40_CloseDevice(card);
        }
    }
    update_data(false);
}

void MainDialog::list_cards()
{
    for (long card = 1; card <= card_count_; ++card)
        combo_insert(kCardList, static_cast<int>(card - 1), card_item_text(card));
    // Row 0 is card 1, which matches the current_card_ that on_init sets next.
    combo_select(kCardList, 0);
}

// Fills the members only; the caller's update_data(false) puts them on the screen. All eight slots
// are written, so nothing of the previous card remains: with 3 modules reported, A to C get their
// texts and D to H the empty-slot texts.
void MainDialog::show_modules()
{
    const int reported = last_module_info_.ModuleCount;
    for (int slot = 0; slot < 8; ++slot) {
        if (slot < reported) {
            model_names_[slot] = from_cp1252(last_module_info_.ModelName[slot]);
            descriptions_[slot] = from_cp1252(last_module_info_.Description[slot]);
        } else {
            model_names_[slot] = QString::fromUtf8(kEmptySlotName);
            descriptions_[slot] = QString::fromUtf8(kEmptySlotDescription);
        }
    }
}

void MainDialog::card_change()
{
    update_data(true);
    uint8_t count = 0;
    if (VX40_OpenDevices(&count) == 0) {
        message_box(with_open_failure(kDeviceOpenFailed));
    } else {
        card_count_ = count;
        // List rows count from 0 and cards from 1, so row 2 is card 3.
        current_card_ = static_cast<uint8_t>(combo_selection(kCardList) + 1);
        if (VX40_GetInfosModule(current_card_, 0, &last_module_info_) != 0) {
            show_modules();
        } else {
            message_box(kDetectionFailed);
            VX40_CloseAll();
        }
    }
    update_data(false);
}

void MainDialog::on_ok()
{
    Dialog::on_ok();
    // The base class decides whether the window ends; the cards are closed only once it has, and
    // stay open otherwise.
    if (has_ended())
        VX40_CloseAll();
}

void MainDialog::system_command(int command)
{
    // The low four bits of a system command are not part of its identity, so 0x33 still selects
    // IDM_RECORDER (0x30). Entry ids must therefore be multiples of 16.
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        AboutDialog about(environment(), this);
        about.run_modal();
    } else if ((command & 0xFFF0) == IDM_RECORDER) {
        open_recorder();
    } else {
        default_system_command(command);
    }
}

void MainDialog::open_recorder()
{
    // The window deletes itself on closing and the QPointer then turns null, so the next call
    // builds a new one. Card count, current card and the simulation mark are handed over only at
    // that moment; mark_simulated has to be called earlier.
    if (recorder_ == nullptr) {
        recorder_ = new RecorderWindow(environment().services, card_count_, current_card_, simulated_, this);
        recorder_->setAttribute(Qt::WA_DeleteOnClose);
    }
    recorder_->show();
    recorder_->raise();
    recorder_->activateWindow();
}

void MainDialog::test_slot(uint8_t slot)
{
    selected_slot_ = slot;
    run_module_test(*this, current_card_, selected_slot_, last_module_info_);
}

// -- downloads --------------------------------------------------------------

void MainDialog::request_download(bool hex)
{
    if (hex)
        hex_download_requested_ = true;
    else
        iic_download_requested_ = true;
    combo_reset(kCardList);
    on_init();
}

void MainDialog::run_download_steps()
{
    // The flag is held by reference, so clearing it in the loop clears the member itself.
    struct Step {
        bool &requested;
        const char *extension, *filter, *title;
    };
    const Step steps[] = {
        {hex_download_requested_, kHexFileExtension, kHexFileFilter, kHexFileTitle},
        {iic_download_requested_, kIicFileExtension, kIicFileFilter, kIicFileTitle},
    };
    for (const Step &step : steps) {
        if (!step.requested)
            continue;
        const OpenFileRequest request{QString::fromUtf8(step.title), QString::fromUtf8(step.filter),
                                      QString::fromUtf8(step.extension), kFileMustExist | kHideReadOnly};
        if (environment().services.open_file(this, request)) {
            DownloadingDialog progress(environment(), this);
            progress.run_modal();
        }
        // Cleared after a cancelled file choice too; otherwise the next on_init would ask again.
        step.requested = false;
    }
}

void MainDialog::load_eeprom()
{
    {
        // The inner block destroys the choice dialog before the cards are opened and listed.
        DownloadEepDialog choice(environment(), this);
        choice.run_modal();
    }
    uint8_t count = 0;
    if (VX40_OpenDevices(&count) != 0) {
        card_count_ = count;
        for (long card = 1; card <= card_count_; ++card)
            combo_add(kCardList, card_item_text(card));
        combo_select(kCardList, 0);
        VX40_GetInfosModule(current_card_, 0, &last_module_info_);
        show_modules();
        VX40_CloseDevice(1);
    }
    update_data(false);
    update_data(true);
}

} // namespace vx40::config
