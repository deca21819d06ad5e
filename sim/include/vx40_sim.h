/* The simulated VX40 card: a model of the card's firmware and modules that
   stands behind the library's driver seam, for demonstrations, development
   and tests without hardware.

   A rack text describes the simulated cards: cards separated by ';', each
   with up to eight slots A..H separated by ','. A slot is a model name of the
   module catalogue ("ML11-16-24", "MR21-20", "MQ31", ...), '-' or "Vide" for
   an empty slot, or three hexadecimal identification bytes ("01:10:24").
   Missing slots are empty; an empty card stands between two ';' (a ';' at
   the end is refused). Card n of the rack is the driver device with probe
   index n - 1. An empty text gives the demo rack. */
#ifndef VX40_SIM_H
#define VX40_SIM_H

#include <stddef.h>
#include <stdint.h>

#include "vx40_driver.h"

#if defined(_WIN32)
#  define VX40SIM_API
#elif defined(VX40SIM_BUILDING)
#  define VX40SIM_API __attribute__((visibility("default")))
#else
#  define VX40SIM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A rack text holds at most as many cards as the library opens. */
#define VX40_SIM_MAX_CARDS 4

/* A message buffer of this size always receives a message of
   VX40_Sim_Install whole: an offending entry is quoted shortened to its
   first 40 characters, with "..." after them. */
#define VX40_SIM_MESSAGE_SIZE 256

/* Why a rack text is refused. */
enum VX40_SimRackFaultKind {
    VX40_SIM_RACK_GOOD = 0,
    VX40_SIM_RACK_UNKNOWN_MODEL = 1,      /* a slot names no model of the catalogue */
    VX40_SIM_RACK_BAD_BYTES = 2,          /* identification bytes that do not read like 01:16:24 */
    VX40_SIM_RACK_TOO_MANY_SLOTS = 3,     /* an entry after slot H */
    VX40_SIM_RACK_TOO_MANY_CARDS = 4,     /* a card after the fourth */
    VX40_SIM_RACK_TRAILING_SEPARATOR = 5  /* nothing after the last ';' */
};

/* The first fault of a rack text. `card` counts from 1 (for a trailing ';',
   the card it would add); `slot` is 1 (A) to 8 (H), 9 for an entry after H,
   0 when the fault is a whole card's. The offending entry is the bytes
   [entry_offset, entry_offset + entry_length) of the rack text: the slot's
   text, the fifth card's text, or the trailing ';'. */
typedef struct VX40_SimRackFault {
    int kind; /* enum VX40_SimRackFaultKind */
    int card;
    int slot;
    size_t entry_offset;
    size_t entry_length;
} VX40_SimRackFault;

/* Checks a rack text without installing it. Returns 1 when it is good, 0
   when not, `fault` (if not NULL) then describing the first fault; a good
   text leaves a zero fault. */
VX40SIM_API int VX40_Sim_CheckRack(const char *rack, VX40_SimRackFault *fault);

/* The model names a slot may hold, in catalogue order: index 0 up to the
   last, then NULL. */
VX40SIM_API const char *VX40_Sim_ModelName(size_t index);

/* Installs a simulated rack as the library's driver. Returns 1 on success.
   Returns 0 when the rack text is bad (`message`, if not NULL, receives why
   in English, naming the card and slot; VX40_Sim_CheckRack tells the same
   in parts) or when a card is open (the library's last error then holds
   ERR_DRIVER_BUSY). A message longer than `message_size` is cut before a
   whole character, never inside one. The simulation lasts until
   VX40_Sim_Uninstall or the end of the process. */
VX40SIM_API int VX40_Sim_Install(const char *rack, char *message, size_t message_size);

/* Closes every open card and restores the platform's own driver. Returns 1,
   or 0 when no simulation was installed by VX40_Sim_Install. */
VX40SIM_API int VX40_Sim_Uninstall(void);

/* The rack text of the demo rack. */
VX40SIM_API const char *VX40_Sim_DemoRack(void);

/* Faults, module state and time of the rack installed by VX40_Sim_Install,
   for programs whose tests are not written in C++ (the Simulator methods of
   the same names below). Cards are numbered as in the rack text, slots 1..8.
   Each returns 1, or 0 when no rack is installed, the card or slot does not
   exist, or (module state) the slot is empty; nothing changes then. */
VX40SIM_API int VX40_Sim_Unplug(int card);
VX40SIM_API int VX40_Sim_Plug(int card);
VX40SIM_API int VX40_Sim_FailNextTransfer(int card, uint32_t system_code);
VX40SIM_API int VX40_Sim_FailNextRead(int card, uint32_t system_code);
/* The word the card sends for a digital input module (inputs travel
   complemented). */
VX40SIM_API int VX40_Sim_HoldInputs(int card, int slot, uint32_t levels);
VX40SIM_API int VX40_Sim_HoldAnalogInputs(int card, int slot, const uint16_t codes[8]);
VX40SIM_API int VX40_Sim_OutputWord(int card, int slot, uint32_t *word);
VX40SIM_API int VX40_Sim_AnalogOutputs(int card, int slot, uint16_t codes[4]);
VX40SIM_API int VX40_Sim_Configuration(int card, int slot, uint8_t *configuration);
/* Switches to a manual clock at this time, in seconds (Simulator::set_time). */
VX40SIM_API int VX40_Sim_SetTime(double seconds);

#ifdef __cplusplus
}

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx40::sim {

/* A refused rack text: the English message, and the fault in parts. */
class RackError : public std::runtime_error {
public:
    RackError(const std::string &message, const VX40_SimRackFault &fault)
        : std::runtime_error(message), fault_(fault)
    {
    }
    const VX40_SimRackFault &fault() const { return fault_; }

private:
    VX40_SimRackFault fault_;
};

/* One call the library made on the seam, as the simulated card saw it. */
struct Exchange {
    enum class Kind { Open, Close, BulkWrite, BulkRead, VendorRequest };
    Kind kind;
    int card;                   /* 1-based rack card; 0 for a probe that found nothing */
    std::string name;           /* Open: the device name probed */
    uint32_t pipe = 0;          /* bulk transfers */
    std::vector<uint8_t> bytes; /* sent (write, vendor request) or delivered (read) */
    uint32_t status = 0;        /* the system code returned; 0 = success */

    /* Spelled out rather than defaulted, so that C++17 programs can include
       this header. */
    friend bool operator==(const Exchange &a, const Exchange &b)
    {
        return a.kind == b.kind && a.card == b.card && a.name == b.name && a.pipe == b.pipe &&
               a.bytes == b.bytes && a.status == b.status;
    }
    friend bool operator!=(const Exchange &a, const Exchange &b) { return !(a == b); }
};

/* A simulated rack of cards behind the driver seam. Cards are numbered as in
   the rack text, 1 for probe index 0. Safe to use from several threads. */
class VX40SIM_API Simulator {
public:
    /* Throws RackError for a bad rack text. The rack may hold up to 32
       cards, one per driver device, so that a test can offer the library
       more cards than it opens; VX40_Sim_Install takes four at most. */
    explicit Simulator(std::string_view rack = {});
    /* Uninstalls itself if it is the installed driver. */
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    /* The seam's struct for this simulator. */
    VX40_Driver driver();
    /* Makes this simulator the library's driver; throws std::runtime_error
       (with kBusyMessage) while a card is open. */
    void install();
    /* The same without the exception: false while a card is open, the
       library's last error then holding ERR_DRIVER_BUSY (on Windows a thrown
       exception does not keep the thread's last-error value). */
    bool try_install();
    static constexpr const char *kBusyMessage =
        "the simulated card cannot be installed while a card is open";
    /* Closes every open card (also after one that fails to close) and
       restores the platform's own driver. Should a card be open again by then
       (another thread), the simulator stays installed; destroyed, it then
       leaves its state to the library. */
    void uninstall();

    int card_count() const;

    /* The calls seen so far, oldest first (the most recent 100000 are kept). */
    std::vector<Exchange> exchanges() const;
    void clear_exchanges();
    void set_recording(bool on);

    /* Time: the real clock by default; set_time switches to a manual clock
       that moves only when set again. In seconds. */
    void set_time(double seconds);

    /* Module state. */
    uint32_t output_word(int card, int slot) const;       /* digital outputs, counter value */
    std::array<uint16_t, 4> analog_outputs(int card, int slot) const;
    uint8_t configuration(int card, int slot) const;      /* counter configuration byte */
    void hold_inputs(int card, int slot, uint32_t levels); /* the word the card sends */
    void hold_analog_inputs(int card, int slot, const std::array<uint16_t, 8> &codes);

    /* Faults, each for one card. The simulator's own failures carry errno
       codes on Linux and the matching Win32 codes on Windows (ENODEV is
       ERROR_DEVICE_NOT_CONNECTED there); injected codes pass unchanged. */
    void unplug(int card); /* probes fail, transfers fail with ENODEV */
    void plug(int card);
    void fail_next_transfer(int card, uint32_t system_code); /* next bulk transfer */
    void fail_next_read(int card, uint32_t system_code);     /* next bulk read */
    /* The next bulk write is delivered whole but reports this byte count. */
    void miscount_next_write(int card, uint32_t transferred);
    void fail_next_close(int card, uint32_t system_code);
    void resize_next_answer(int card, int delta_bytes);    /* the next answer, any pipe */
    void corrupt_next_channel_index(int card, int channel); /* next analog answer, 1..8 */
    void report_module_count(int card, uint8_t count);      /* next identification answer */
    /* The next read on that pipe delivers exactly these bytes; the card's
       own answer on that pipe meanwhile is dropped. */
    void queue_answer(int card, uint32_t pipe, std::vector<uint8_t> bytes);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} /* namespace vx40::sim */
#endif

#endif
