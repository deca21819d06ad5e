/** @file vx40.h
    @brief Access to the VX40 industrial I/O cards on USB.

    Up to four cards (CardNumber 1..4, in the order in which VX40_OpenDevices
    found them), each with up to eight plug-in modules in slots A..H
    (SlotNumber 1..8). Every export is a plain C function with the calling
    convention `VX40_CALL` (vx40_api.h), exported under its name and, on Windows, at a fixed
    ordinal (vx40_exports.h holds the list; programs that bind by ordinal rely
    on it).

    Conventions that every export follows unless its documentation says
    otherwise:
    - It returns 1 on success and 0 on failure; a failure leaves a code in
      the calling thread's last-error value, which VX40_errors() returns:
      one of the library's codes (#ERR_DEVICE_OPEN ...) or a system code
      (errno on Linux, a Win32 code on Windows).
    - A NULL out-pointer or array fails with the invalid-argument code of the
      system (EINVAL on Linux, ERROR_INVALID_PARAMETER on Windows) and
      changes nothing.
    - A CardNumber outside 1..4 fails with #ERR_CARD_NOT_OPEN; a SlotNumber
      outside 1..8 with #ERR_MODULE_TYPE.
    - Out-values are written only on success.
    - The library takes no locks for the cards: calls for one card (its
      polling callback included) must not overlap; calls for different cards
      may run on different threads at once. The last-error value is per
      thread.
    - A module operation checks the module type (and for the models with 8-
      and 16-channel variants the channel code) that the slot's latest
      identification recorded, and fails with #ERR_MODULE_TYPE before
      anything is sent.
    - Analog values cross the library as raw 12-bit codes (0..4095).
    - Immediate operations use the card's write and read frames too: an
      immediate operation discards frame records or answers pending on the
      same card. */
#ifndef VX40_H
#define VX40_H

#include <stdint.h>

#include "vx40_api.h"
#include "vx40_driver.h"

#ifdef __cplusplus
extern "C" {
#endif

/** @defgroup version Version
    @{ */
/** Major version of this header: changes break programs built against an older one. */
#define VX40_VERSION_MAJOR 1
/** Minor version: exports added, none changed. */
#define VX40_VERSION_MINOR 1
/** Patch version: fixes only. */
#define VX40_VERSION_PATCH 0
/** The version of this header in the form that VX40_GetVersion() returns. */
#define VX40_VERSION_NUMBER \
    (VX40_VERSION_MAJOR * 0x10000u + VX40_VERSION_MINOR * 0x100u + VX40_VERSION_PATCH)
/** @} */

/** @defgroup errors Error codes
    The library's own codes, left in the last-error value on failure. Any
    other nonzero value there is a system error code (errno on Linux, a Win32
    code on Windows).
    @{ */
#define ERR_DEVICE_OPEN      0xE0560002u /**< A driver device failed to open (probings leave it). */
#define ERR_NO_CARD          0xE0560003u /**< No card found. */
#define ERR_TOO_MANY_CARDS   0xE0560004u /**< More than four cards found. */
#define ERR_CARD_NOT_OPEN    0xE0560005u /**< The card number names no open card. */
#define ERR_NO_MEMORY        0xE0560006u /**< A buffer could not be allocated. */
#define ERR_THREAD_CREATE    0xE0560007u /**< The polling thread could not be created. */
#define ERR_THREAD_STOP      0xE0560008u /**< The polling thread could not be stopped. */
#define ERR_CLOSE            0xE0560009u /**< The card's handle could not be closed. */
#define ERR_MODULE_COUNT     0xE056000Au /**< The card reported more than eight modules. */
#define ERR_TRANSFER         0xE056000Bu /**< A bulk transfer to or from the card failed. */
#define ERR_WRITE            0xE056000Cu /**< A request to the card was not written whole. */
#define ERR_LENGTH           0xE056000Du /**< The card's answer had an unexpected length. */
#define ERR_NO_ANSWER        0xE056000Eu /**< The last frame answer holds nothing for the slot. */
#define ERR_MODULE_TYPE      0xE056000Fu /**< The slot is empty or holds another module. */
#define ERR_FRAME_FULL       0xE0560010u /**< The write frame has no room for another record. */
#define ERR_CHANNEL_MISMATCH 0xE0560011u /**< An analog answer carries the wrong channel number. */
#define ERR_CHANNEL_RANGE    0xE0560012u /**< A channel number is outside 1..4. */
#define ERR_TIMER_RUNNING    0xE0560013u /**< The card's polling thread is already running. */
#define ERR_DRIVER_BUSY      0xE0560014u /**< The driver cannot be changed while a card is open. */

/** Every library code with its one-line message, in increasing order of
    code: X(name, message). */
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
/** @} */

/** @defgroup identity Module identity codes
    The three bytes by which a card identifies the module in a slot
    (ModuleInfo::ModuleType, ModuleInfo::ChannelCode, ModuleInfo::RangeCode), as the library's
    catalogue knows them.
    @{ */
#define VX40_TYPE_EMPTY 0x00u /**< No module in the slot. */
#define VX40_TYPE_ML11  0x01u /**< ML11: 8 or 16 optoisolated digital inputs. */
#define VX40_TYPE_ML12  0x02u /**< ML12: 8 or 16 optoisolated digital outputs (PNP). */
#define VX40_TYPE_ML13  0x03u /**< ML13: 8 optoisolated digital inputs and 8 outputs. */
#define VX40_TYPE_ML14  0x04u /**< ML14: 16 TTL digital inputs and 8 outputs. */
#define VX40_TYPE_ML15  0x05u /**< ML15: 8 or 16 relay outputs. */
#define VX40_TYPE_MR21  0x11u /**< MR21: 8 voltage inputs, +/-10 V. */
#define VX40_TYPE_MR22  0x12u /**< MR22: 8 voltage inputs, 0-5 V. */
#define VX40_TYPE_MR23  0x13u /**< MR23: 8 current inputs, 0-20 mA. */
#define VX40_TYPE_MR24  0x14u /**< MR24: 4 voltage outputs, 0-10 V. */
#define VX40_TYPE_MR25  0x15u /**< MR25: 4 voltage outputs, +/-10 V. */
#define VX40_TYPE_MR26  0x16u /**< MR26: 4 current outputs, 4-20 mA. */
#define VX40_TYPE_MR27  0x17u /**< MR27: 8 conditioners 4-20 mA to 0-5 V. */
#define VX40_TYPE_MQ31  0x21u /**< MQ31: incremental counter, differential or TTL. */
#define VX40_TYPE_MQ32  0x22u /**< MQ32: incremental counter, optoisolated. */
#define VX40_TYPE_MQ33  0x23u /**< MQ33: absolute counter, SSI interface. */
#define VX40_TYPE_MQ34  0x24u /**< MQ34: pulse counter. */

#define VX40_CHANNELS_16    0x16u /**< The 16-line variant (ML11, ML12, ML15). */
#define VX40_CHANNELS_8     0x08u /**< The 8-line variant (ML11, ML12, ML15). */
#define VX40_CHANNELS_NONE  0x00u /**< A model without variants. */
#define VX40_CHANNELS_EMPTY 0xFFu /**< The channel byte of an empty slot. */

#define VX40_RANGE_24V   0x24u /**< Optoisolated 24 V lines: ML11, ML12, ML13, ML15. */
#define VX40_RANGE_ML14  0x05u /**< ML14's TTL lines. */
#define VX40_RANGE_MR21  0x20u /**< MR21's +/-10 V. */
#define VX40_RANGE_MR22  0x10u /**< MR22's 0-5 V. */
#define VX40_RANGE_MR24  0x10u /**< MR24's 0-10 V. */
#define VX40_RANGE_MR25  0x20u /**< MR25's +/-10 V. */
#define VX40_RANGE_MR27  0x05u /**< MR27's 0-5 V. */
#define VX40_RANGE_NONE  0x00u /**< MR23, MR26 and the counters. */
#define VX40_RANGE_EMPTY 0xFFu /**< The range byte of an empty slot. */
/** @} */

/** What identification reports for the eight slots of a card (entry i is
    slot i + 1). Entries beyond ModuleCount are zero, and so are the gaps.

    The record is read at fixed places. With 4-byte pointers (32-bit
    programs) it is 96 bytes: ModuleCount at byte 8, ChannelCode from 9,
    RangeCode from 17, a 3-byte gap, ModelName from 28, Description from 60,
    TimerStarted at 92. With 8-byte pointers (64-bit programs) it is 168
    bytes: the same up to byte 24, a 7-byte gap, ModelName from 32,
    Description from 96, TimerStarted at 160 and 4 bytes of padding. */
typedef struct ModuleInfo {
    uint8_t ModuleType[8];  /**< Type code per slot as the card sent it; 0 = no module. */
    uint8_t ModuleCount;    /**< Number of slot entries in the card's answer, 0..8. */
    uint8_t ChannelCode[8]; /**< Channel variant per slot: 0x16, 0x08 or 0x00. */
    uint8_t RangeCode[8];   /**< Range byte per slot. */
    /** Model name per slot ("ML11-16-24"); Windows-1252, points into the
        library's constant catalogue: valid while the library is loaded,
        never to be freed. "Vide" for an identity the catalogue lacks. */
    const char *ModelName[8];
    /** French description per slot, Windows-1252, constant like ModelName. */
    const char *Description[8];
    uint32_t TimerStarted; /**< 1 once a polling thread was started for the card, else 0. */
} ModuleInfo;

/** What a card's polling thread hands to its callback each period, by value. */
typedef struct VX40_PollRecord {
    uint8_t Bytes[8]; /**< Byte 0 the CardNumber, byte 1 the value 1, bytes 2..7 zero. */
} VX40_PollRecord;

/** The function that a polling thread calls (VX40_Timer()); it runs on that
    thread, with the calling convention `VX40_CALL` (vx40_api.h). */
typedef void(VX40_CALL *VX40_PollCallback)(VX40_PollRecord Record);

/** @defgroup access Card access and transfers
    Opening and closing the cards, raw bulk transfers and the last error.
    @{ */

/** Bulk write of a buffer on one of the card's pipes.

    Hands the bytes to the driver as they are; the caller builds what the
    card's firmware expects.
    @param[in] CardNumber card 1..4.
    @param[in] Pipe the card's bulk out pipe (the library's commands use 2).
    @param[in] Length number of bytes of Buffer to send.
    @param[in] Buffer the bytes to send.
    @param[out] Transferred number of bytes the driver reports sent.
    @return 1 when the driver completed the write, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card closed or out of range); the driver's system
    code for a refused transfer (on Linux e.g. ETIMEDOUT, EPIPE, ENODEV, EIO);
    EOVERFLOW / ERROR_INSUFFICIENT_BUFFER when the driver reports more bytes
    than Length.
    @ordinal{1}
    @cardthread */
VX40_API int VX40_CALL VX40_WriteEndpoint(uint8_t CardNumber, uint8_t Pipe, uint32_t Length,
                                          uint8_t *Buffer, uint32_t *Transferred);

/** Bulk read of at most Length bytes from one of the card's pipes.

    Blocks as long as the driver's bulk read does; the library sets no
    time-out of its own.
    @param[in] CardNumber card 1..4.
    @param[in] Pipe the card's bulk in pipe (4: answers, 5: identification).
    @param[in] Length size of Buffer in bytes.
    @param[out] Buffer receives the bytes.
    @param[out] Transferred number of bytes received, at most Length.
    @return 1 when the driver completed the read, else 0.
    @par Errors
    As VX40_WriteEndpoint().
    @ordinal{2}
    @cardthread */
VX40_API int VX40_CALL VX40_ReadEndpoint(uint8_t CardNumber, uint8_t Pipe, uint32_t Length,
                                         uint8_t *Buffer, uint32_t *Transferred);

/** Sends one immediate command record to a module.

    The record is the header 0x80 | (SlotNumber - 1) << 4 | (Register & 3) << 2
    | (Operation & 3) and the 32-bit Data, least significant byte first,
    written alone on pipe 2. On success the card's write frame is empty, so
    frame records pending on the card are discarded.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8; it must have been identified as holding a module.
    @param[in] Register module register; only its low two bits count.
    @param[in] Operation 0 write, 1 read request (2 and 3 are passed on); low two bits count.
    @param[in] Data the data word; 0 for a read request.
    @return 1 when the record was written, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (slot
    out of range, empty or not identified; nothing sent), #ERR_TRANSFER
    (card closed or transfer refused).
    @ordinal{3}
    @cardthread */
VX40_API int VX40_CALL VX40_RawOutport(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Register,
                                       uint8_t Operation, uint32_t Data);

/** Takes the card's 5-byte answer to an immediate read request.

    Sends nothing: a read is VX40_RawOutport() with operation 1 followed by
    this call for the same card. Bytes 1..4 of the answer form the value,
    least significant first; byte 0 is not examined.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8, identified as holding a module.
    @param[out] Value the 32-bit value of the answer.
    @return 1 with the value stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE,
    #ERR_TRANSFER (card closed or transfer refused), #ERR_LENGTH (the answer
    is not 5 bytes).
    @ordinal{4}
    @cardthread */
VX40_API int VX40_CALL VX40_RawInport(uint8_t CardNumber, uint8_t SlotNumber, uint32_t *Value);

/** @} */

/** @defgroup frames Frame mode
    Up to twelve records collected in the card's 64-byte write frame and
    sent in one transfer with VX40_Transmit(); the answers to the queued read
    requests come back together with VX40_Receive() and are taken out per
    slot. A cycle: VX40_ResetWriteTrame(), VX40_ResetReadTrame(), the module
    operations that queue records (`..._Set...`), VX40_Transmit(),
    VX40_Receive(), then the operations that take answers (`..._Get...`).
    @{ */

/** Appends one record to the card's write frame; sends nothing.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8, identified as holding a module.
    @param[in] Register module register; only its low two bits count.
    @param[in] Data the data word.
    @param[in] Operation 0 write, 1 read request; only its low two bits count.
    @return 1 when the record was appended, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE,
    #ERR_FRAME_FULL (no room for the record; the frame is unchanged).
    @ordinal{5}
    @cardthread */
VX40_API int VX40_CALL VX40_Outport(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Register,
                                    uint32_t Data, uint8_t Operation);

/** The slot's 32-bit answer in the card's last frame answer.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8, identified as holding a module.
    @param[out] Value the four answer bytes of the slot, least significant first.
    @return 1 with the value stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN, #ERR_MODULE_TYPE, #ERR_NO_ANSWER (the last answer
    does not mark the slot, or was too short to hold it).
    @ordinal{6}
    @cardthread */
VX40_API int VX40_CALL VX40_Inport(uint8_t CardNumber, uint8_t SlotNumber, uint32_t *Value);

/** @} */

/** @addtogroup access
    @{ */

/** Probes the 32 driver devices and opens every card found.

    Cards an earlier call opened are given back first (without a restart),
    then the devices "\\.\Ezusb-0" to "\\.\Ezusb-31" are probed in this order
    and the n-th that opens becomes card n. A failed opening leaves no card
    open. On Linux the devices are the USB devices with the library's ids
    (VX40_AddUsbId()), by bus number then port path; VX40_LastOpenFailure()
    tells why a card that was found could not be opened.
    @param[out] CardCount number of cards opened, 1..4.
    @return 1 when one to four cards were opened, else 0.
    @par Errors
    #ERR_NO_CARD, #ERR_TOO_MANY_CARDS (more than four found; none stays
    open), #ERR_NO_MEMORY. A success usually leaves #ERR_DEVICE_OPEN from the
    probes that found nothing.
    @ordinal{7}
    @par Thread
    Any thread, while no other call uses a card. */
VX40_API int VX40_CALL VX40_OpenDevices(uint8_t *CardCount);

/** Restarts the card's controller and closes the card.

    Sends the controller's reset pair (hold, release), releases the card's
    buffers and closes its handle. The card's module data stays recorded; a
    polling thread of the card is not stopped.
    @param[in] CardNumber card 1..4.
    @return 1 when the card was closed, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (nothing sent), #ERR_CLOSE (the platform refused to
    close the handle; the card counts as closed all the same).
    @ordinal{8}
    @cardthread */
VX40_API int VX40_CALL VX40_CloseDevice(uint8_t CardNumber);

/** Restarts and closes every open card, cards 1 to 4 in this order.

    Each open card receives the reset pair twice. Unloading the library does
    the same for the cards still open.
    @return 1 when every open card was closed; 0 when one failed to close,
    the cards after it staying open.
    @par Errors
    #ERR_CLOSE. A success leaves #ERR_CARD_NOT_OPEN when an entry was empty.
    @ordinal{9}
    @par Thread
    Any thread, while no other call uses a card. */
VX40_API int VX40_CALL VX40_CloseAll(void);

/** The calling thread's last-error value.

    Read it on the thread that made the failing call, before another call
    changes it. VX40_ErrorName() and VX40_ErrorMessage() turn a library code
    into text.
    @return a library code (#ERR_DEVICE_OPEN ...), a system code, or 0 when
    no call of this thread failed yet.
    @ordinal{10}
    @anythread */
VX40_API uint32_t VX40_CALL VX40_errors(void);

/** @} */

/** @defgroup identification Identification
    @{ */

/** Asks the card which modules sit in its slots and fills the caller's record.

    The card's answer replaces the recorded identity of slots 1 to
    ModuleCount; the later slots keep what they had. The texts come from the
    library's module catalogue by the three identification bytes.
    @param[in] CardNumber card 1..4.
    @param[in] Parameter passed to the card as the request's second byte.
    @param[out] Info the whole record, written only on success.
    @return 1 when the card was identified, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_NO_MEMORY, #ERR_WRITE
    (card closed or request refused), the system code of a refused answer
    read, #ERR_LENGTH (an empty or cut answer), #ERR_MODULE_COUNT (more than
    eight modules reported).
    @ordinal{11}
    @cardthread */
VX40_API int VX40_CALL VX40_GetInfosModule(uint8_t CardNumber, uint8_t Parameter,
                                           ModuleInfo *Info);

/** @} */

/** @addtogroup frames
    @{ */

/** Empties the card's write frame (its 64 bytes and its length); sends nothing.
    @param[in] CardNumber card 1..4, open.
    @return 1, or 0 for a card that is not open.
    @par Errors
    #ERR_CARD_NOT_OPEN.
    @ordinal{12}
    @cardthread */
VX40_API int VX40_CALL VX40_ResetWriteTrame(uint8_t CardNumber);

/** Empties the card's read frame (its 64 bytes and the count of answer
    bytes expected); sends nothing.
    @param[in] CardNumber card 1..4, open.
    @return 1, or 0 for a card that is not open.
    @par Errors
    #ERR_CARD_NOT_OPEN.
    @ordinal{13}
    @cardthread */
VX40_API int VX40_CALL VX40_ResetReadTrame(uint8_t CardNumber);

/** @} */

/** @defgroup polling Polling thread
    One thread per card that calls the application back at a fixed period.
    The thread itself does not talk to the card; the callback may, as long
    as no other thread uses the same card meanwhile.
    @{ */

/** Starts the card's polling thread.

    The thread waits PeriodMs, calls Callback with the card's poll record,
    and does so again until VX40_Stop_Timer() asks it to end.
    @param[in] CardNumber card 1..4, open.
    @param[in] Callback the function to call; it runs on the polling thread.
    @param[in] PeriodMs the wait before each call, in milliseconds (0: none).
    @return 1 when the thread was started, else 0.
    @par Errors
    the invalid-argument code for a NULL Callback, #ERR_CARD_NOT_OPEN,
    #ERR_TIMER_RUNNING (the card's thread runs already), #ERR_THREAD_CREATE.
    @ordinal{14}
    @anythread */
VX40_API int VX40_CALL VX40_Timer(uint8_t CardNumber, VX40_PollCallback Callback,
                                  uint32_t PeriodMs);

/** Asks the card's polling thread to end after its next call and waits for its end.

    Called from the card's own callback, the stop is noted (the thread ends
    when the callback returns) but cannot be waited for: it fails with
    #ERR_THREAD_STOP, and a later call from another thread releases the
    thread.
    @param[in] CardNumber card 1..4 (it need not be open).
    @return 1 when the thread has ended, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_THREAD_STOP (no
    thread runs for the card, the call comes from its own callback, or the
    wait failed).
    @ordinal{15}
    @anythread */
VX40_API int VX40_CALL VX40_Stop_Timer(uint8_t CardNumber);

/** @} */

/** @defgroup digital Digital modules, immediate
    @{ */

/** Reads the inputs of an ML11, 16-input variant (channel code 0x16).

    A read request and its 5-byte answer (register 0).
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[out] Value the 16 inputs, bit n - 1 for input n, 1 = active (the complement of
      the bits the card sends).
    @return 1 with the inputs stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused),
    #ERR_LENGTH (the
    answer is not 5 bytes).
    @ordinal{16}
    @cardthread */
VX40_API int VX40_CALL VX40_ML11_16Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Value);

/** Reads the inputs of an ML11, 8-input variant (channel code 0x08).

    A read request and its 5-byte answer (register 0).
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[out] Value the 8 inputs, bit n - 1 for input n, 1 = active (the complement of
      the bits the card sends).
    @return 1 with the inputs stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused),
    #ERR_LENGTH (the
    answer is not 5 bytes).
    @ordinal{17}
    @cardthread */
VX40_API int VX40_CALL VX40_ML11_8Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint8_t *Value);

/** Sets the whole output word of an ML12, 16-output variant (channel code 0x16).

    One immediate record on register 0.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 16 outputs, bit n - 1 for output n, 1 = on.
    @return 1 when the word was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused).
    @ordinal{18}
    @cardthread */
VX40_API int VX40_CALL VX40_ML12_16Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint16_t Value);

/** Sets the whole output word of an ML12, 8-output variant (channel code 0x08).

    One immediate record on register 0.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 8 outputs, bit n - 1 for output n, 1 = on.
    @return 1 when the word was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused).
    @ordinal{19}
    @cardthread */
VX40_API int VX40_CALL VX40_ML12_8Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** Sets the whole output word of an ML13 (8 inputs, 8 outputs).

    One immediate record on register 0.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 8 outputs, bit n - 1 for output n, 1 = on.
    @return 1 when the word was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused).
    @ordinal{20}
    @cardthread */
VX40_API int VX40_CALL VX40_ML13_Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** Reads the inputs of an ML13 (8 inputs, 8 outputs).

    A read request and its 5-byte answer (register 0).
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[out] Value the 8 inputs, bit n - 1 for input n, 1 = active (the complement of
      the bits the card sends).
    @return 1 with the inputs stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused),
    #ERR_LENGTH (the
    answer is not 5 bytes).
    @ordinal{21}
    @cardthread */
VX40_API int VX40_CALL VX40_ML13_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint8_t *Value);

/** Sets the whole output word of an ML14 (16 TTL inputs, 8 outputs).

    One immediate record on register 0.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 8 outputs, bit n - 1 for output n, 1 = on.
    @return 1 when the word was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused).
    @ordinal{22}
    @cardthread */
VX40_API int VX40_CALL VX40_ML14_Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** Reads the inputs of an ML14 (16 TTL inputs, 8 outputs).

    A read request and its 5-byte answer (register 0).
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[out] Value the 16 inputs, bit n - 1 for input n, 1 = active (the complement of
      the bits the card sends).
    @return 1 with the inputs stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused),
    #ERR_LENGTH (the
    answer is not 5 bytes).
    @ordinal{23}
    @cardthread */
VX40_API int VX40_CALL VX40_ML14_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Value);

/** Sets the whole output word of an ML15, 8-relay variant (channel code 0x08).

    One immediate record on register 0.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 8 relays, bit n - 1 for relay n, 1 = closed.
    @return 1 when the word was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused).
    @ordinal{24}
    @cardthread */
VX40_API int VX40_CALL VX40_ML15_8Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** Sets the whole output word of an ML15, 16-relay variant (channel code 0x16).

    One immediate record on register 0.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 16 relays, bit n - 1 for relay n, 1 = closed.
    @return 1 when the word was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module or variant; nothing sent), #ERR_TRANSFER (card closed or transfer refused).
    @ordinal{25}
    @cardthread */
VX40_API int VX40_CALL VX40_ML15_16Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint16_t Value);

/** @} */

/** @defgroup analog Analog modules, immediate
    @{ */

/** Reads the eight channels of an MR21 (8 voltage inputs, +/-10 V).

    A 1-byte read request, then a 17-byte answer whose pairs carry each
    channel's index; frame records or answers pending on the card are lost.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Codes 8 entries: the 12-bit codes (0..4095) of channels 1..8.
      When the answer's pair i carries a wrong channel index, entries before i
      hold their codes, entry i holds (i + 1) * 4096 (outside the 12-bit
      range) and the later entries are unchanged.
    @return 1 with the eight codes stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module; nothing sent), the system code of a refused request, #ERR_WRITE
    (the request not written whole), #ERR_TRANSFER (answer refused),
    #ERR_LENGTH (the answer is not 17 bytes), #ERR_CHANNEL_MISMATCH.
    @ordinal{26}
    @cardthread */
VX40_API int VX40_CALL VX40_MR21_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes);

/** Reads the eight channels of an MR22 (8 voltage inputs, 0-5 V).

    A 1-byte read request, then a 17-byte answer whose pairs carry each
    channel's index; frame records or answers pending on the card are lost.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Codes 8 entries: the 12-bit codes (0..4095) of channels 1..8.
      When the answer's pair i carries a wrong channel index, entries before i
      hold their codes, entry i holds (i + 1) * 4096 (outside the 12-bit
      range) and the later entries are unchanged.
    @return 1 with the eight codes stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module; nothing sent), the system code of a refused request, #ERR_WRITE
    (the request not written whole), #ERR_TRANSFER (answer refused),
    #ERR_LENGTH (the answer is not 17 bytes), #ERR_CHANNEL_MISMATCH.
    @ordinal{27}
    @cardthread */
VX40_API int VX40_CALL VX40_MR22_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes);

/** Reads the eight channels of an MR23 (8 current inputs, 0-20 mA).

    A 1-byte read request, then a 17-byte answer whose pairs carry each
    channel's index; frame records or answers pending on the card are lost.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Codes 8 entries: the 12-bit codes (0..4095) of channels 1..8.
      When the answer's pair i carries a wrong channel index, entries before i
      hold their codes, entry i holds (i + 1) * 4096 (outside the 12-bit
      range) and the later entries are unchanged.
    @return 1 with the eight codes stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module; nothing sent), the system code of a refused request, #ERR_WRITE
    (the request not written whole), #ERR_TRANSFER (answer refused),
    #ERR_LENGTH (the answer is not 17 bytes), #ERR_CHANNEL_MISMATCH.
    @ordinal{28}
    @cardthread */
VX40_API int VX40_CALL VX40_MR23_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes);

/** Sets the four outputs of an MR24 (4 voltage outputs, 0-10 V).

    One 9-byte command; it stays in the card's write frame afterwards.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Codes 4 entries: the codes of outputs 1..4; only the low 12 bits count.
    @return 1 when the command was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module; nothing sent), the system code of a refused transfer.
    @ordinal{29}
    @cardthread */
VX40_API int VX40_CALL VX40_MR24_Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                        const uint16_t *Codes);

/** Sets the four outputs of an MR25 (4 voltage outputs, +/-10 V).

    One 9-byte command; it stays in the card's write frame afterwards.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Codes 4 entries: the codes of outputs 1..4; only the low 12 bits count.
    @return 1 when the command was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module; nothing sent), the system code of a refused transfer.
    @ordinal{30}
    @cardthread */
VX40_API int VX40_CALL VX40_MR25_Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                        const uint16_t *Codes);

/** Sets the four outputs of an MR26 (4 current outputs, 4-20 mA).

    One 9-byte command; it stays in the card's write frame afterwards.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Codes 4 entries: the codes of outputs 1..4; only the low 12 bits count.
    @return 1 when the command was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module; nothing sent), the system code of a refused transfer.
    @ordinal{31}
    @cardthread */
VX40_API int VX40_CALL VX40_MR26_Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                        const uint16_t *Codes);

/** Writes the output byte of an MR23.

    One immediate record on register 0, as VX40_RawOutport() sends it.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the output byte.
    @return 1 when the byte was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module; nothing sent), #ERR_TRANSFER (card closed or transfer refused).
    @ordinal{41}
    @cardthread */
VX40_API int VX40_CALL VX40_MR23_Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** Reads the eight channels of an MR27 (8 conditioners 4-20 mA to 0-5 V).

    A 1-byte read request, then a 17-byte answer whose pairs carry each
    channel's index; frame records or answers pending on the card are lost.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Codes 8 entries: the 12-bit codes (0..4095) of channels 1..8.
      When the answer's pair i carries a wrong channel index, entries before i
      hold their codes, entry i holds (i + 1) * 4096 (outside the 12-bit
      range) and the later entries are unchanged.
    @return 1 with the eight codes stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module; nothing sent), the system code of a refused request, #ERR_WRITE
    (the request not written whole), #ERR_TRANSFER (answer refused),
    #ERR_LENGTH (the answer is not 17 bytes), #ERR_CHANNEL_MISMATCH.
    @ordinal{45}
    @cardthread */
VX40_API int VX40_CALL VX40_MR27_Entrees(uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes);

/** @} */

/** @defgroup counter Counter module (MQ31)
    Register 0 holds the count, register 1 the configuration (written) and
    the interrupt state (read).
    @{ */

/** Writes the MQ31's configuration byte.

    One immediate record on register 1.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[in] Configuration the configuration byte.
    @return 1 when it was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module; nothing sent), #ERR_TRANSFER (card closed or transfer refused).
    @ordinal{48}
    @cardthread */
VX40_API int VX40_CALL VX40_MQ31_LoadConfig(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint8_t Configuration);

/** Presets the MQ31's counter.

    One immediate record on register 0.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the value the counter takes.
    @return 1 when it was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module; nothing sent), #ERR_TRANSFER (card closed or transfer refused).
    @ordinal{49}
    @cardthread */
VX40_API int VX40_CALL VX40_MQ31_LoadValue(uint8_t CardNumber, uint8_t SlotNumber, uint32_t Value);

/** Reads the MQ31's interrupt state byte.

    A read request on register 1 and its 5-byte answer.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[out] State the interrupt state byte as the card sends it.
    @return 1 with the value stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module; nothing sent), #ERR_TRANSFER (card closed or transfer refused), #ERR_LENGTH (the
    answer is not 5 bytes).
    @ordinal{50}
    @cardthread */
VX40_API int VX40_CALL VX40_MQ31_ReadIRQ(uint8_t CardNumber, uint8_t SlotNumber, uint8_t *State);

/** Reads the MQ31's counter.

    A read request on register 0 and its 5-byte answer.
    @param[in] CardNumber card 1..4.
    @param[in] SlotNumber slot 1..8.
    @param[out] Value the 32-bit count as the card sends it.
    @return 1 with the value stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_MODULE_TYPE (another
    module; nothing sent), #ERR_TRANSFER (card closed or transfer refused), #ERR_LENGTH (the
    answer is not 5 bytes).
    @ordinal{51}
    @cardthread */
VX40_API int VX40_CALL VX40_MQ31_ReadValue(uint8_t CardNumber, uint8_t SlotNumber, uint32_t *Value);

/** @} */

/** @addtogroup frames
    @{ */

/** Reads the card's frame answer and checks its length.

    The answer is a presence byte (bit s - 1 set for slot s) followed by
    four bytes per slot; the queued read requests tell how many bytes are
    due. Each call counts the presence byte once more, and only a success
    clears the count: after a failure, start the cycle again
    (VX40_ResetReadTrame() and the requests) rather than call it again.
    @param[in] CardNumber card 1..4, open.
    @return 1 when the answer had the expected length, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_TRANSFER (card
    closed or transfer refused; no answer is kept), #ERR_LENGTH (another
    length; the answer is kept).
    @ordinal{32}
    @cardthread */
VX40_API int VX40_CALL VX40_Receive(uint8_t CardNumber);

/** Terminates the card's write frame (byte 0x03) and sends it; on success
    the frame is empty again.
    @param[in] CardNumber card 1..4, open.
    @return 1 when the frame was sent, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (card number out of range), #ERR_TRANSFER (card
    closed or transfer refused), #ERR_FRAME_FULL (no room for the terminator).
    @ordinal{33}
    @cardthread */
VX40_API int VX40_CALL VX40_Transmit(uint8_t CardNumber);

/** @} */

/** @defgroup frame_modules Module operations in frame mode
    The `Set...` operations queue a record in the card's write frame and
    send nothing; the `Get...` operations take the slot's answer from the
    last frame answer. Digital inputs come as the card sends them (not
    complemented, unlike the immediate reads).
    @{ */

/** MR21: the two codes answering its channel-pair request, both whole 16-bit words.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Values 2 entries: the code of the request's first channel, then of its second.
    @return 1 with the codes stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_NO_ANSWER (the last answer holds nothing for the slot).
    @ordinal{34}
    @cardthread */
VX40_API int VX40_CALL VX40_MR21_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                         uint16_t *Values);

/** MR21: queues a read request for two input channels.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Channel1 first channel, 1..8 (only the low three bits of Channel1 - 1 travel).
    @param[in] Channel2 second channel, 1..8, likewise.
    @return 1 when the record was queued, else 0. The request adds 4 bytes to the answer
    that VX40_Receive() expects.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{35}
    @cardthread */
VX40_API int VX40_CALL VX40_MR21_SetRecover(uint8_t CardNumber, uint8_t SlotNumber,
                                          uint8_t Channel1, uint8_t Channel2);

/** MR22: the two codes answering its channel-pair request, the second cut to 12 bits.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Values 2 entries: the code of the request's first channel, then of its second.
    @return 1 with the codes stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_NO_ANSWER (the last answer holds nothing for the slot).
    @ordinal{36}
    @cardthread */
VX40_API int VX40_CALL VX40_MR22_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                         uint16_t *Values);

/** MR22: queues a read request for two input channels.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Channel1 first channel, 1..8 (only the low three bits of Channel1 - 1 travel).
    @param[in] Channel2 second channel, 1..8, likewise.
    @return 1 when the record was queued, else 0. The request adds 4 bytes to the answer
    that VX40_Receive() expects.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{37}
    @cardthread */
VX40_API int VX40_CALL VX40_MR22_SetRecover(uint8_t CardNumber, uint8_t SlotNumber,
                                          uint8_t Channel1, uint8_t Channel2);

/** MR23: the two codes answering its channel-pair request, the second cut to 12 bits.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Values 2 entries: the code of the request's first channel, then of its second.
    @return 1 with the codes stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_NO_ANSWER (the last answer holds nothing for the slot).
    @ordinal{38}
    @cardthread */
VX40_API int VX40_CALL VX40_MR23_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                         uint16_t *Values);

/** MR23: queues the low four bits of its output byte.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the output byte; only bits 0..3 travel.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{39}
    @cardthread */
VX40_API int VX40_CALL VX40_MR23_Set4Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** MR23: queues a read request for two input channels.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Channel1 first channel, 1..8 (only the low three bits of Channel1 - 1 travel).
    @param[in] Channel2 second channel, 1..8, likewise.
    @return 1 when the record was queued, else 0. The request adds 4 bytes to the answer
    that VX40_Receive() expects.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{40}
    @cardthread */
VX40_API int VX40_CALL VX40_MR23_SetRecover(uint8_t CardNumber, uint8_t SlotNumber,
                                          uint8_t Channel1, uint8_t Channel2);

/** MR24: queues codes for two of its outputs.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Channel1 first output, 1..4.
    @param[in] Channel2 second output, 1..4.
    @param[in] Values 2 entries: the codes for Channel1 and Channel2; only the low 12 bits
      count.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_CHANNEL_RANGE (a channel outside 1..4), #ERR_FRAME_FULL (no
    room; the frame is unchanged).
    @ordinal{42}
    @cardthread */
VX40_API int VX40_CALL VX40_MR24_SetSorties(uint8_t CardNumber, uint8_t SlotNumber,
                                          uint8_t Channel1, uint8_t Channel2,
                                          const uint16_t *Values);

/** MR25: queues codes for two of its outputs.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Channel1 first output, 1..4.
    @param[in] Channel2 second output, 1..4.
    @param[in] Values 2 entries: the codes for Channel1 and Channel2; only the low 12 bits
      count.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_CHANNEL_RANGE (a channel outside 1..4), #ERR_FRAME_FULL (no
    room; the frame is unchanged).
    @ordinal{43}
    @cardthread */
VX40_API int VX40_CALL VX40_MR25_SetSorties(uint8_t CardNumber, uint8_t SlotNumber,
                                          uint8_t Channel1, uint8_t Channel2,
                                          const uint16_t *Values);

/** MR26: queues codes for two of its outputs.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Channel1 first output, 1..4.
    @param[in] Channel2 second output, 1..4.
    @param[in] Values 2 entries: the codes for Channel1 and Channel2; only the low 12 bits
      count.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_CHANNEL_RANGE (a channel outside 1..4), #ERR_FRAME_FULL (no
    room; the frame is unchanged).
    @ordinal{44}
    @cardthread */
VX40_API int VX40_CALL VX40_MR26_SetSorties(uint8_t CardNumber, uint8_t SlotNumber,
                                          uint8_t Channel1, uint8_t Channel2,
                                          const uint16_t *Values);

/** MR27: the two codes answering its channel-pair request, the second cut to 12 bits.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Values 2 entries: the code of the request's first channel, then of its second.
    @return 1 with the codes stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_NO_ANSWER (the last answer holds nothing for the slot).
    @ordinal{46}
    @cardthread */
VX40_API int VX40_CALL VX40_MR27_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                         uint16_t *Values);

/** MR27: queues a read request for two input channels.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Channel1 first channel, 1..8 (only the low three bits of Channel1 - 1 travel).
    @param[in] Channel2 second channel, 1..8, likewise.
    @return 1 when the record was queued, else 0. The request adds 4 bytes to the answer
    that VX40_Receive() expects.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{47}
    @cardthread */
VX40_API int VX40_CALL VX40_MR27_SetRecover(uint8_t CardNumber, uint8_t SlotNumber,
                                          uint8_t Channel1, uint8_t Channel2);

/** ML11, 16-input variant: the slot's answer in the last frame answer, as the card sent it.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Value the 16 input bits as the card sent them (0 = active).
    @return 1 with the value stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_NO_ANSWER (the last answer holds nothing for the slot).
    @ordinal{52}
    @cardthread */
VX40_API int VX40_CALL VX40_ML11_Get16Entrees(uint8_t CardNumber, uint8_t SlotNumber,
                                              uint16_t *Value);

/** ML11, 8-input variant: the slot's answer in the last frame answer, as the card sent it.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Value the 8 input bits as the card sent them (0 = active).
    @return 1 with the value stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_NO_ANSWER (the last answer holds nothing for the slot).
    @ordinal{53}
    @cardthread */
VX40_API int VX40_CALL VX40_ML11_Get8Entrees(uint8_t CardNumber, uint8_t SlotNumber,
                                             uint8_t *Value);

/** ML11 (either variant): queues a read request for its inputs.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.

    @return 1 when the record was queued, else 0. The request adds 4 bytes to the answer
    that VX40_Receive() expects.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{54}
    @cardthread */
VX40_API int VX40_CALL VX40_ML11_SetRecover(uint8_t CardNumber, uint8_t SlotNumber);

/** ML12, 16-output variant: queues its output word.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 16 outputs, bit n - 1 for line n, 1 = on.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{55}
    @cardthread */
VX40_API int VX40_CALL VX40_ML12_Set16Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                              uint16_t Value);

/** ML12, 8-output variant: queues its output word.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 8 outputs, bit n - 1 for line n, 1 = on.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{56}
    @cardthread */
VX40_API int VX40_CALL VX40_ML12_Set8Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** ML13: the slot's answer in the last frame answer, as the card sent it.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Value the 8 input bits as the card sent them (0 = active).
    @return 1 with the value stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_NO_ANSWER (the last answer holds nothing for the slot).
    @ordinal{57}
    @cardthread */
VX40_API int VX40_CALL VX40_ML13_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber, uint8_t *Value);

/** ML13: queues a read request for its inputs.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.

    @return 1 when the record was queued, else 0. The request adds 4 bytes to the answer
    that VX40_Receive() expects.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{58}
    @cardthread */
VX40_API int VX40_CALL VX40_ML13_SetRecover(uint8_t CardNumber, uint8_t SlotNumber);

/** ML13: queues its output word.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 8 outputs, bit n - 1 for line n, 1 = on.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{59}
    @cardthread */
VX40_API int VX40_CALL VX40_ML13_SetSorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** ML14: the slot's answer in the last frame answer, as the card sent it.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[out] Value the 16 input bits as the card sent them (0 = active).
    @return 1 with the value stored, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_NO_ANSWER (the last answer holds nothing for the slot).
    @ordinal{60}
    @cardthread */
VX40_API int VX40_CALL VX40_ML14_GetEntrees(uint8_t CardNumber, uint8_t SlotNumber,
                                            uint16_t *Value);

/** ML14: queues a read request for its inputs.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.

    @return 1 when the record was queued, else 0. The request adds 4 bytes to the answer
    that VX40_Receive() expects.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{61}
    @cardthread */
VX40_API int VX40_CALL VX40_ML14_SetRecover(uint8_t CardNumber, uint8_t SlotNumber);

/** ML14: queues its output word.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 8 outputs, bit n - 1 for line n, 1 = on.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{62}
    @cardthread */
VX40_API int VX40_CALL VX40_ML14_SetSorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** ML15, 16-relay variant: queues its output word.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 16 relays, bit n - 1 for line n, 1 = on.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{63}
    @cardthread */
VX40_API int VX40_CALL VX40_ML15_Set16Sorties(uint8_t CardNumber, uint8_t SlotNumber,
                                              uint16_t Value);

/** ML15, 8-relay variant: queues its output word.
    @param[in] CardNumber card 1..4, open.
    @param[in] SlotNumber slot 1..8.
    @param[in] Value the 8 relays, bit n - 1 for line n, 1 = on.
    @return 1 when the record was queued, else 0.
    @par Errors
    #ERR_CARD_NOT_OPEN (out of range or closed), #ERR_MODULE_TYPE (another
    module or variant), #ERR_FRAME_FULL (no room; the frame is unchanged).
    @ordinal{64}
    @cardthread */
VX40_API int VX40_CALL VX40_ML15_Set8Sorties(uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value);

/** @} */

/** @addtogroup polling
    @{ */

/** The body of a polling thread, exported for the programs that start the
    thread themselves.

    VX40_Timer() is the ordinary way to start it. The body calls the block's
    callback once per period with the block's card until that card's stop
    is asked for, and returns when the library is unloaded.
    @param[in] PollingBlock the card's polling block inside the library (as
      VX40_Timer() hands it to the thread); NULL or a block without callback
      returns at once.
    @return 0, the thread's exit code.
    @ordinal{65}
    @par Thread
    The polling thread it forms. */
VX40_API uint32_t VX40_CALL VX40_wait_interrupt(void *PollingBlock);

/** @} */

/** @addtogroup access
    @{ */

/** Adds a USB id under which the platform's driver looks for cards.

    On Linux the library knows 04b4:8613 (and the ids its build was given);
    a card whose firmware answers under another id is found after this
    call. On Windows the card's driver, installed for its ids, names the
    devices, and the ids are only checked. An id known already succeeds and
    changes nothing.
    @param[in] Vendor USB vendor id, not 0.
    @param[in] Product USB product id.
    @return 1 when the id is known afterwards, else 0.
    @par Errors
    the invalid-argument code for vendor 0; on Linux ENOSPC when 16 ids
    were added.
    @since 1.1
    @ordinal{67}
    @anythread */
VX40_API int VX40_CALL VX40_AddUsbId(uint16_t Vendor, uint16_t Product);

/** Why the calling thread's latest VX40_OpenDevices() could not open a card
    it found.

    EACCES: no rights on the device node (see the udev rule); EBUSY: another
    program holds the card. The device node ("/dev/bus/usb/001/005" on Linux)
    goes to Device. Changes no last error.
    @param[out] Device receives the device node, NUL-terminated and cut to
      DeviceSize bytes; may be NULL. Empty when nothing failed.
    @param[in] DeviceSize size of Device in bytes.
    @return the system code of the failure, or 0 when every card found was
    opened (or nothing was probed yet on this thread).
    @since 1.1
    @ordinal{68}
    @anythread */
VX40_API uint32_t VX40_CALL VX40_LastOpenFailure(char *Device, uint32_t DeviceSize);

/** The name of a library error code.
    @param[in] Code a value that VX40_errors() returned.
    @return the code's name ("ERR_MODULE_TYPE"), a constant text of the
    library, or NULL for any other code (system codes included). Sets no
    error.
    @since 1.1
    @ordinal{69}
    @anythread */
VX40_API const char *VX40_CALL VX40_ErrorName(uint32_t Code);

/** The one-line English message of a library error code.
    @param[in] Code a value that VX40_errors() returned.
    @return the message ("the slot is empty or holds another module"), a
    constant text of the library, or NULL for any other code. Sets no error.
    @since 1.1
    @ordinal{70}
    @anythread */
VX40_API const char *VX40_CALL VX40_ErrorMessage(uint32_t Code);

/** @} */

/** @addtogroup version
    @{ */

/** The version of the library that is loaded, which may be newer than the
    header the program was built with (#VX40_VERSION_NUMBER).
    @return major * 0x10000 + minor * 0x100 + patch, e.g. 0x010100 for 1.1.0.
    Sets no error.
    @since 1.1
    @ordinal{71}
    @anythread */
VX40_API uint32_t VX40_CALL VX40_GetVersion(void);

/** @} */

/** @addtogroup access
    @{ */

/** Where an open card sits, as a text that stays the same while the card
    stays where it is, so that a program can tell its cards apart whatever
    their numbers (which follow the probing order).

    On Linux "usb:BUS-PORT.PORT..." (the bus, then the ports from the root
    hub down, as `lsusb -t` shows them, e.g. "usb:1-2.4"); on Windows the
    driver device's name; on the simulated rack "sim:N". Talks to no card.
    @param[in] CardNumber card 1..4, open.
    @param[out] Text the location and its NUL.
    @param[in] Size the room in Text; #VX40_LOCATION_SIZE always does.
    @return 1 with the text stored, else 0 with Text untouched.
    @par Errors
    #ERR_CARD_NOT_OPEN; the invalid-argument code for a NULL Text; the
    overflow code (EOVERFLOW, ERROR_INSUFFICIENT_BUFFER) when Size is too
    small; the driver's own code when it cannot tell (#VX40_IOCTL_LOCATION).
    @since 1.1
    @ordinal{72}
    @cardthread */
VX40_API int VX40_CALL VX40_CardLocation(uint8_t CardNumber, char *Text, uint32_t Size);

/** @} */

/* Every row of the export table declared once more: a prototype above that
   differs from its row in result or parameters makes the compiler fail with
   conflicting declarations. (tests/abi checks that each row has its own
   documented prototype here and the ordinal its block names.) */
#ifndef VX40_DOXYGEN
#define VX40_DECLARE_EXPORT(ordinal, result, name, parameters) \
    VX40_API result VX40_CALL name parameters;
#include "vx40_exports.h"
VX40_EXPORT_TABLE(VX40_DECLARE_EXPORT)
#undef VX40_DECLARE_EXPORT
#endif

#ifdef __cplusplus
}
#endif

#endif
