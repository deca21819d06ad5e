/** @file vx40_driver.h
    @brief The driver seam: the only way the VX40 library reaches a card.

   The library calls these three operations and nothing else of the platform's
   USB stack. The platform's own driver stands behind them by default (the
   card's USB driver on Windows, libusb on Linux); a program or a test may
   install another one, such as the simulated card of vx40_sim.h. */
#ifndef VX40_DRIVER_H
#define VX40_DRIVER_H

#include <stdint.h>

#include "vx40_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Device control codes of the card's driver. */
#define VX40_IOCTL_BULK_WRITE     0x222051u /**< Bulk write on a pipe. */
#define VX40_IOCTL_BULK_READ      0x22204Eu /**< Bulk read from a pipe. */
#define VX40_IOCTL_VENDOR_REQUEST 0x222014u /**< Vendor request (the controller's reset). */

/* The bulk pipes that the library uses. */
#define VX40_PIPE_COMMANDS 2u /**< Host to card: command records, frames, requests. */
#define VX40_PIPE_ANSWERS  4u /**< Card to host: immediate and frame answers. */
#define VX40_PIPE_IDENT    5u /**< Card to host: the identification answer. */

/** Size of the vendor-request record that restarts the card's controller. */
#define VX40_VENDOR_REQUEST_SIZE 10u

/** The three operations of a driver.

   Every operation is called on the thread of the library call that needs it,
   may block for as long as the transfer takes, and must be safe to call for
   different handles from different threads at once (one polling thread per
   card). The library never calls an operation for a handle it has closed. */
typedef struct VX40_Driver {
    void *context; /**< Handed to every operation unchanged. */
    /** Open the driver device of that name ("\\.\Ezusb-0" … "\\.\Ezusb-31").
       Returns a nonzero handle, or 0 when the device does not exist. */
    uintptr_t (*open)(void *context, const char *name);
    /** One device control, as the card's driver does it: for a bulk transfer `in` holds the
       4-byte little-endian pipe number and `out`/`out_size` the bytes to send or the buffer to
       fill; for the vendor request `in` holds the 10-byte record and `out` is NULL.
       Returns 0 on success with *transferred set, or a nonzero system error code. */
    uint32_t (*ioctl)(void *context, uintptr_t handle, uint32_t code,
                      const void *in, uint32_t in_size, void *out, uint32_t out_size,
                      uint32_t *transferred);
    /** Close the handle. Returns 0, or a nonzero system error code. */
    uint32_t (*close)(void *context, uintptr_t handle);
} VX40_Driver;

/** A control of this seam, not of the card's driver: where the device of an open handle
   sits, as a short text that stays the same while the device stays where it is
   ("usb:1-2.4", a driver device's name, "sim:2"). `in` is NULL; the driver writes the text
   and its NUL into `out` (`out_size` bytes, VX40_LOCATION_SIZE), sets *transferred to
   their count and returns 0. It must not talk to the card, so it returns at once. A
   driver that does not know the control fails it with a code of its own, as it fails any
   control it does not know; the library then reports that code. */
#define VX40_IOCTL_LOCATION 0x56584C01u

/** The room a location takes at most, its NUL included. */
#define VX40_LOCATION_SIZE 64u

/** Installs a driver for the whole process; NULL restores the platform's own.

    The library keeps a copy of the struct; the context must outlive its use.
    @param[in] driver the driver, or NULL.
    @return 1 when the driver was installed, else 0 with nothing changed.
    @par Errors
    ERR_DRIVER_BUSY (0xE0560014) while a card is open; the invalid-argument
    code for a driver without all three operations.
    @since 1.1
    @ordinal{66}
    @par Thread
    Any thread, while no card is open. */
VX40_API int VX40_CALL VX40_SetDriver(const VX40_Driver *driver);

/** Copies the driver in use, the installed one or the platform's own, so that a
    program can install a driver that wraps it (a trace of the transfers, say).
    @param[out] driver the driver's operations and context.
    @return 1 with the driver copied, else 0.
    @par Errors
    the invalid-argument code for NULL.
    @since 1.1
    @ordinal{73}
    @par Thread
    Any thread. */
VX40_API int VX40_CALL VX40_GetDriver(VX40_Driver *driver);

#ifdef __cplusplus
}
#endif

#endif
