/* VX40: access to the VX40 industrial I/O cards on USB.

   Up to four cards (CardNumber 1..4), each with up to eight plug-in modules in
   slots A..H (SlotNumber 1..8). All exports are plain C functions; see
   vx40_exports.h for the list with ordinals. */
#ifndef VX40_H
#define VX40_H

#include <stdint.h>

#include "vx40_api.h"
#include "vx40_driver.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's own error codes, left in the last-error value on failure.
   Any other nonzero value there is a system error code (errno on Linux,
   a Win32 code on Windows). */
#define ERR_DEVICE_OPEN      0xE0560002u
#define ERR_NO_CARD          0xE0560003u
#define ERR_TOO_MANY_CARDS   0xE0560004u
#define ERR_CARD_NOT_OPEN    0xE0560005u
#define ERR_NO_MEMORY        0xE0560006u
#define ERR_THREAD_CREATE    0xE0560007u
#define ERR_THREAD_STOP      0xE0560008u
#define ERR_CLOSE            0xE0560009u
#define ERR_MODULE_COUNT     0xE056000Au
#define ERR_TRANSFER         0xE056000Bu
#define ERR_WRITE            0xE056000Cu
#define ERR_LENGTH           0xE056000Du
#define ERR_NO_ANSWER        0xE056000Eu
#define ERR_MODULE_TYPE      0xE056000Fu
#define ERR_FRAME_FULL       0xE0560010u
#define ERR_CHANNEL_MISMATCH 0xE0560011u
#define ERR_CHANNEL_RANGE    0xE0560012u
#define ERR_TIMER_RUNNING    0xE0560013u
#define ERR_DRIVER_BUSY      0xE0560014u

/* Every library code with its one-line message, in increasing order of code:
   X(name, message). */
#define VX40_ERROR_TABLE(X)                                                          \
    X(ERR_DEVICE_OPEN, "a driver device failed to open")                             \
    X(ERR_NO_CARD, "no card found")                                                  \
    X(ERR_TOO_MANY_CARDS, "more than four cards found")                              \
    X(ERR_CARD_NOT_OPEN, "the card number names no open card")                       \
    X(ERR_NO_MEMORY, "a buffer could not be allocated")                              \
    X(ERR_THREAD_CREATE, "the polling thread could not be created")                  \
    X(ERR_THREAD_STOP, "the polling thread could not be stopped")                    \
    X(ERR_CLOSE, "the card's handle could not be closed")                            \
    X(ERR_MODULE_COUNT, "the card reported more than eight modules")                 \
    X(ERR_TRANSFER, "a bulk transfer to or from the card failed")                    \
    X(ERR_WRITE, "a request to the card was not written whole")                      \
    X(ERR_LENGTH, "the card answered with an unexpected number of bytes")            \
    X(ERR_NO_ANSWER, "the last frame answer holds nothing for the slot")             \
    X(ERR_MODULE_TYPE, "the slot is empty or holds another module")                  \
    X(ERR_FRAME_FULL, "the write frame has no room for another record")              \
    X(ERR_CHANNEL_MISMATCH, "an analog answer carries the wrong channel number")     \
    X(ERR_CHANNEL_RANGE, "a channel number is outside 1..4")                         \
    X(ERR_TIMER_RUNNING, "the card's polling thread is already running")             \
    X(ERR_DRIVER_BUSY, "the driver cannot be changed while a card is open")

/* What identification reports for the eight slots of a card (entry i is slot
   i + 1). The texts are Windows-1252 and point into the library's constant
   module catalogue: they stay valid while the library is loaded and must not
   be freed. Entries beyond ModuleCount are zero. */
typedef struct ModuleInfo {
    uint8_t ModuleType[8];
    uint8_t ModuleCount;
    uint8_t ChannelCode[8];
    uint8_t RangeCode[8];
    const char *ModelName[8];
    const char *Description[8];
    uint32_t TimerStarted;
} ModuleInfo;

/* What a card's polling thread hands to its callback each period, by value:
   byte 0 the CardNumber, byte 1 the value 1, bytes 2..7 zero. */
typedef struct VX40_PollRecord {
    uint8_t Bytes[8];
} VX40_PollRecord;

/* The function that a polling thread calls (VX40_Timer); it runs on that thread. */
typedef void(VX40_CALL *VX40_PollCallback)(VX40_PollRecord Record);

/* On Linux the platform's own driver finds the cards on USB through libusb:
   "\\.\Ezusb-n" is the (n+1)-th device, by bus number then port path,
   whose USB ids the library knows (built in: 04b4:8613). VX40_AddUsbId adds
   ids to that list; it fails with EINVAL for vendor 0 and with ENOSPC when
   16 ids were added. VX40_LastOpenFailure tells why the calling thread's
   latest VX40_OpenDevices could not open a card it found: the system code
   (EACCES: no rights on the device node, see the udev rule; EBUSY: another
   program holds the card), or 0 when it opened every card it found. The
   device node ("/dev/bus/usb/001/005") goes to Device unless it is NULL,
   NUL-terminated and cut to DeviceSize bytes. It changes no last error. */

#define VX40_DECLARE_EXPORT(ordinal, result, name, parameters) \
    VX40_API result VX40_CALL name parameters;
#include "vx40_exports.h"
VX40_EXPORT_TABLE(VX40_DECLARE_EXPORT)
#undef VX40_DECLARE_EXPORT

#ifdef __cplusplus
}
#endif

#endif
