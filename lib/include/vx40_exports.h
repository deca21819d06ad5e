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
    /* ML11, 16 inputs: the complement of the 16 bits the card answers. */                \
    X(16, int, VX40_ML11_16Entrees,                                                       \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Value))                          \
    /* ML11, 8 inputs: the complement of the 8 bits the card answers. */                  \
    X(17, int, VX40_ML11_8Entrees,                                                        \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t *Value))                           \
    /* ML12, 16 outputs: sets the whole output word. */                                   \
    X(18, int, VX40_ML12_16Sorties,                                                       \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t Value))                           \
    /* ML12, 8 outputs: sets the whole output word. */                                    \
    X(19, int, VX40_ML12_8Sorties,                                                        \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* ML13: sets its 8 outputs. */                                                       \
    X(20, int, VX40_ML13_Sorties,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* ML13: the complement of its 8 inputs as the card answers them. */                  \
    X(21, int, VX40_ML13_Entrees,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t *Value))                           \
    /* ML14: sets its 8 outputs. */                                                       \
    X(22, int, VX40_ML14_Sorties,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* ML14: the complement of its 16 inputs as the card answers them. */                 \
    X(23, int, VX40_ML14_Entrees,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Value))                          \
    /* ML15, 8 relays: sets the whole output word. */                                     \
    X(24, int, VX40_ML15_8Sorties,                                                        \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* ML15, 16 relays: sets the whole output word. */                                    \
    X(25, int, VX40_ML15_16Sorties,                                                       \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t Value))                           \
    /* MR21: the 12-bit codes of channels 1..8 into Codes[0..7]. */                       \
    X(26, int, VX40_MR21_Entrees,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes))                          \
    /* MR22: the 12-bit codes of channels 1..8 into Codes[0..7]. */                       \
    X(27, int, VX40_MR22_Entrees,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes))                          \
    /* MR23: the 12-bit codes of channels 1..8 into Codes[0..7]. */                       \
    X(28, int, VX40_MR23_Entrees,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes))                          \
    /* MR24: sets channels 1..4 to the 12-bit codes Codes[0..3]. */                       \
    X(29, int, VX40_MR24_Sorties,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, const uint16_t *Codes))                    \
    /* MR25: sets channels 1..4 to the 12-bit codes Codes[0..3]. */                       \
    X(30, int, VX40_MR25_Sorties,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, const uint16_t *Codes))                    \
    /* MR26: sets channels 1..4 to the 12-bit codes Codes[0..3]. */                       \
    X(31, int, VX40_MR26_Sorties,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, const uint16_t *Codes))                    \
    /* MR23: writes its output byte. */                                                   \
    X(41, int, VX40_MR23_Sorties,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* MR27: the 12-bit codes of channels 1..8 into Codes[0..7]. */                       \
    X(45, int, VX40_MR27_Entrees,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes))                          \
    /* MQ31: writes the configuration byte. */                                            \
    X(48, int, VX40_MQ31_LoadConfig,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Configuration))                    \
    /* MQ31: presets the counter value. */                                                \
    X(49, int, VX40_MQ31_LoadValue,                                                       \
      (uint8_t CardNumber, uint8_t SlotNumber, uint32_t Value))                           \
    /* MQ31: the interrupt state byte. */                                                 \
    X(50, int, VX40_MQ31_ReadIRQ,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t *State))                           \
    /* MQ31: the counter value. */                                                        \
    X(51, int, VX40_MQ31_ReadValue,                                                       \
      (uint8_t CardNumber, uint8_t SlotNumber, uint32_t *Value))                          \
    /* Installs the driver behind the seam (vx40_driver.h); NULL restores the          */ \
    /* platform's own. */                                                                 \
    X(66, int, VX40_SetDriver, (const VX40_Driver *driver))                               \
    /* Adds a USB id under which the platform's driver looks for cards (Linux). */        \
    X(67, int, VX40_AddUsbId, (uint16_t Vendor, uint16_t Product))                        \
    /* Why the calling thread's last probing could not open a card it found (Linux):   */ \
    /* a system code, 0 for none; its device node goes to Device (NUL-terminated).     */ \
    X(68, uint32_t, VX40_LastOpenFailure, (char *Device, uint32_t DeviceSize))

#endif
