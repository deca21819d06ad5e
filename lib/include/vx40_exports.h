/* The table of the library's exports: ordinal, result, name and parameters.

   It is the single source of the declarations in vx40.h, of the Windows
   module-definition file (names at fixed ordinals) and of the Linux symbol
   list. Ordinals 1 to 65 are the card's established interface, which programs
   bind by ordinal; the numbers from 66 on are this library's additions.

   Every export returns 1 on success and 0 on failure, leaving a code in the
   calling thread's last-error value (VX40_errors), unless said otherwise.
   Out-values are written only on success. */
#ifndef VX40_EXPORTS_H
#define VX40_EXPORTS_H

#define VX40_EXPORT_TABLE(X)                                                              \
    /* Bulk write of Length bytes of Buffer on a pipe of the card. */                     \
    X(1, int, VX40_WriteEndpoint,                                                         \
      (uint8_t CardNumber, uint8_t Pipe, uint32_t Length, uint8_t *Buffer,                \
       uint32_t *Transferred))                                                            \
    /* Bulk read of at most Length bytes from a pipe of the card into Buffer. */          \
    X(2, int, VX40_ReadEndpoint,                                                          \
      (uint8_t CardNumber, uint8_t Pipe, uint32_t Length, uint8_t *Buffer,                \
       uint32_t *Transferred))                                                            \
    /* Sends one immediate command record: slot, register 0..3, operation 0..3, data. */  \
    X(3, int, VX40_RawOutport,                                                            \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Register, uint8_t Operation,       \
       uint32_t Data))                                                                    \
    /* Takes the card's 5-byte answer to an immediate read request. */                    \
    X(4, int, VX40_RawInport, (uint8_t CardNumber, uint8_t SlotNumber, uint32_t *Value))  \
    /* Probes the 32 driver devices and opens up to four cards (1..4, probe order). */    \
    X(7, int, VX40_OpenDevices, (uint8_t *CardCount))                                     \
    /* Restarts the card's controller and closes the card. */                             \
    X(8, int, VX40_CloseDevice, (uint8_t CardNumber))                                     \
    /* Restarts and closes every open card. */                                            \
    X(9, int, VX40_CloseAll, (void))                                                      \
    /* The calling thread's last-error value: a library code or a system code. */         \
    X(10, uint32_t, VX40_errors, (void))                                                  \
    /* Asks the card which modules sit in its slots; fills the caller's record. */        \
    X(11, int, VX40_GetInfosModule,                                                       \
      (uint8_t CardNumber, uint8_t Parameter, ModuleInfo *Info))                          \
    /* Empties the card's write frame (64 bytes and its length); sends nothing. */        \
    X(12, int, VX40_ResetWriteTrame, (uint8_t CardNumber))                                \
    /* Empties the card's read frame (64 bytes and the expected count); sends nothing. */ \
    X(13, int, VX40_ResetReadTrame, (uint8_t CardNumber))                                 \
    /* Installs the driver behind the seam (vx40_driver.h); NULL restores the          */ \
    /* platform's own. */                                                                 \
    X(66, int, VX40_SetDriver, (const VX40_Driver *driver))                               \
    /* The name of a library error code ("ERR_MODULE_TYPE"), NULL for any other code; */  \
    /* sets no error. */                                                                  \
    X(68, const char *, VX40_ErrorName, (uint32_t Code))                                  \
    /* The one-line message of a library error code, NULL for any other code; sets no  */ \
    /* error. */                                                                          \
    X(69, const char *, VX40_ErrorMessage, (uint32_t Code))

#endif
