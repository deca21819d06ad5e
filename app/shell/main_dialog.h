// The main window "Config USB" (template 102): detects the cards, lists
// them, shows the module of each slot of the current card and opens the
// About box, the download dialogs and the module tests.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

#include "dialog.h"
#include "vx40.h"

namespace vx40::config {

// The system menu's About entry, and its recorder entry.
inline constexpr int IDM_ABOUTBOX = 0x10;
inline constexpr int IDM_RECORDER = 0x30;

// Control ids of the slot rows, slots A..H.
inline constexpr std::array<int, 8> kNameBoxes = {1013, 1012, 1014, 1015, 1016, 1017, 1018, 1019};
inline constexpr std::array<int, 8> kDescriptionBoxes = {1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027};
inline constexpr std::array<int, 8> kTestButtons = {1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048};
inline constexpr int kCardList = 1001;
inline constexpr int kCardCountBox = 1036;

// The card list's entry for card n.
QString card_item_text(long card);

class MainDialog : public Dialog {
public:
    // `last_module_info` is the program's record of the last identification.
    MainDialog(Environment &environment, ModuleInfo &last_module_info, QWidget *parent = nullptr);

    uint8_t card_count() const { return card_count_; }
    uint8_t current_card() const { return current_card_; }
    uint8_t selected_slot() const { return selected_slot_; }

    // Titles of the windows opened from here end with " (simulation)".
    void mark_simulated(bool simulated) { simulated_ = simulated; }
    // Opens the recorder beside this window, or brings it forward when it is open.
    void open_recorder();
    QWidget *recorder() const { return recorder_; }

protected:
    void on_init() override;
    void on_ok() override;
    void exchange(DataExchange &exchange) override;

private:
    void card_change();
    void test_slot(uint8_t slot);
    void request_download(bool hex);
    void run_download_steps();
    void load_eeprom();
    void list_cards();
    void show_modules();
    void system_command(int command);

    ModuleInfo &last_module_info_;
    uint8_t card_count_ = 0;
    uint8_t current_card_ = 1;
    uint8_t selected_slot_ = 0;
    std::array<QString, 8> model_names_;
    std::array<QString, 8> descriptions_;
    bool hex_download_requested_ = false;
    bool iic_download_requested_ = false;
    QIcon app_icon_;
    bool simulated_ = false;
    QPointer<QWidget> recorder_;
};

} // namespace vx40::config
