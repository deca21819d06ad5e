/* The table of the library's exports: ordinal, result, name and parameters.

   It is the single source of the names and ordinals: of the Windows
   module-definition file (names at fixed ordinals), of the Linux symbol
   list and of the ABI tests. vx40.h declares each export again with its
   documentation, and declares every row of this table after them, so that
   the compiler refuses a prototype that differs from its row. Ordinals 1 to 65 are the card's established interface, which programs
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
    /* Appends one record (register, data, operation) to the card's write frame. */       \
    X(5, int, VX40_Outport,                                                               \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Register, uint32_t Data,           \
       uint8_t Operation))                                                                \
    /* The slot's answer in the card's last frame answer. */                              \
    X(6, int, VX40_Inport, (uint8_t CardNumber, uint8_t SlotNumber, uint32_t *Value))     \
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
    /* Starts the card's polling thread: Callback after each period of PeriodMs. */       \
    X(14, int, VX40_Timer,                                                                \
      (uint8_t CardNumber, VX40_PollCallback Callback, uint32_t PeriodMs))                \
    /* Asks the card's polling thread to end after its next call; waits for its end. */   \
    X(15, int, VX40_Stop_Timer, (uint8_t CardNumber))                                     \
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
    /* Reads the card's frame answer and checks its length against the requests. */       \
    X(32, int, VX40_Receive, (uint8_t CardNumber))                                        \
    /* Terminates the write frame and sends it to the card. */                            \
    X(33, int, VX40_Transmit, (uint8_t CardNumber))                                       \
    /* MR21, frame mode: the two codes of the slot's answer into Values[0..1]. */         \
    X(34, int, VX40_MR21_GetEntrees,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Values))                         \
    /* MR21, frame mode: queues a read request for two channels (1..8). */                \
    X(35, int, VX40_MR21_SetRecover,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Channel1, uint8_t Channel2))       \
    /* MR22, frame mode: two codes from the slot's answer, the second cut to 12 bits. */  \
    X(36, int, VX40_MR22_GetEntrees,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Values))                         \
    /* MR22, frame mode: queues a read request for two channels (1..8). */                \
    X(37, int, VX40_MR22_SetRecover,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Channel1, uint8_t Channel2))       \
    /* MR23, frame mode: two codes from the slot's answer, the second cut to 12 bits. */  \
    X(38, int, VX40_MR23_GetEntrees,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Values))                         \
    /* MR23, frame mode: queues the low four bits of its output byte. */                  \
    X(39, int, VX40_MR23_Set4Sorties,                                                     \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* MR23, frame mode: queues a read request for two channels (1..8). */                \
    X(40, int, VX40_MR23_SetRecover,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Channel1, uint8_t Channel2))       \
    /* MR23: writes its output byte. */                                                   \
    X(41, int, VX40_MR23_Sorties,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* MR24, frame mode: queues codes Values[0..1] for two outputs (1..4). */             \
    X(42, int, VX40_MR24_SetSorties,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Channel1, uint8_t Channel2,        \
       const uint16_t *Values))                                                           \
    /* MR25, frame mode: queues codes Values[0..1] for two outputs (1..4). */             \
    X(43, int, VX40_MR25_SetSorties,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Channel1, uint8_t Channel2,        \
       const uint16_t *Values))                                                           \
    /* MR26, frame mode: queues codes Values[0..1] for two outputs (1..4). */             \
    X(44, int, VX40_MR26_SetSorties,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Channel1, uint8_t Channel2,        \
       const uint16_t *Values))                                                           \
    /* MR27: the 12-bit codes of channels 1..8 into Codes[0..7]. */                       \
    X(45, int, VX40_MR27_Entrees,                                                         \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Codes))                          \
    /* MR27, frame mode: two codes from the slot's answer, the second cut to 12 bits. */  \
    X(46, int, VX40_MR27_GetEntrees,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Values))                         \
    /* MR27, frame mode: queues a read request for two channels (1..8). */                \
    X(47, int, VX40_MR27_SetRecover,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Channel1, uint8_t Channel2))       \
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
    /* ML11, 16 inputs, frame mode: the slot's answer as the card sent it. */             \
    X(52, int, VX40_ML11_Get16Entrees,                                                    \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Value))                          \
    /* ML11, 8 inputs, frame mode: the slot's answer as the card sent it. */              \
    X(53, int, VX40_ML11_Get8Entrees,                                                     \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t *Value))                           \
    /* ML11, frame mode: queues a read request for its inputs. */                         \
    X(54, int, VX40_ML11_SetRecover, (uint8_t CardNumber, uint8_t SlotNumber))            \
    /* ML12, 16 outputs, frame mode: queues the output word. */                           \
    X(55, int, VX40_ML12_Set16Sorties,                                                    \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t Value))                           \
    /* ML12, 8 outputs, frame mode: queues the output word. */                            \
    X(56, int, VX40_ML12_Set8Sorties,                                                     \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* ML13, frame mode: the slot's answer as the card sent it. */                        \
    X(57, int, VX40_ML13_GetEntrees,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t *Value))                           \
    /* ML13, frame mode: queues a read request for its inputs. */                         \
    X(58, int, VX40_ML13_SetRecover, (uint8_t CardNumber, uint8_t SlotNumber))            \
    /* ML13, frame mode: queues its 8 outputs. */                                         \
    X(59, int, VX40_ML13_SetSorties,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* ML14, frame mode: the slot's answer as the card sent it. */                        \
    X(60, int, VX40_ML14_GetEntrees,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t *Value))                          \
    /* ML14, frame mode: queues a read request for its inputs. */                         \
    X(61, int, VX40_ML14_SetRecover, (uint8_t CardNumber, uint8_t SlotNumber))            \
    /* ML14, frame mode: queues its 8 outputs. */                                         \
    X(62, int, VX40_ML14_SetSorties,                                                      \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* ML15, 16 relays, frame mode: queues the output word. */                            \
    X(63, int, VX40_ML15_Set16Sorties,                                                    \
      (uint8_t CardNumber, uint8_t SlotNumber, uint16_t Value))                           \
    /* ML15, 8 relays, frame mode: queues the output word. */                             \
    X(64, int, VX40_ML15_Set8Sorties,                                                     \
      (uint8_t CardNumber, uint8_t SlotNumber, uint8_t Value))                            \
    /* The body of a polling thread, given the card's polling block; returns 0. */        \
    X(65, uint32_t, VX40_wait_interrupt, (void *PollingBlock))                            \
    /* Installs the driver behind the seam (vx40_driver.h); NULL restores the          */ \
    /* platform's own. */                                                                 \
    X(66, int, VX40_SetDriver, (const VX40_Driver *driver))                               \
    /* Adds a USB id under which the platform's driver looks for cards (Linux; on     */  \
    /* Windows the card's driver, installed for its ids, names the devices, and the   */  \
    /* ids are only checked). */                                                          \
    X(67, int, VX40_AddUsbId, (uint16_t Vendor, uint16_t Product))                        \
    /* Why the calling thread's last probing could not open a card it found:          */  \
    /* a system code, 0 for none; its device node goes to Device (NUL-terminated).     */ \
    X(68, uint32_t, VX40_LastOpenFailure, (char *Device, uint32_t DeviceSize))            \
    /* The name of a library error code ("ERR_MODULE_TYPE"), NULL for any other code; */  \
    /* sets no error. */                                                                  \
    X(69, const char *, VX40_ErrorName, (uint32_t Code))                                  \
    /* The one-line message of a library error code, NULL for any other code; sets no  */ \
    /* error. */                                                                          \
    X(70, const char *, VX40_ErrorMessage, (uint32_t Code))                               \
    /* The library's version: major * 0x10000 + minor * 0x100 + patch; sets no error. */  \
    X(71, uint32_t, VX40_GetVersion, (void))                                              \
    /* Where an open card sits, NUL-terminated in Text: "usb:BUS-PORT.PORT..." on     */  \
    /* Linux, the driver device's name on Windows, "sim:N" on the simulated rack; the  */ \
    /* invalid-argument code for no Text, the overflow code when Size is too small    */  \
    /* (VX40_LOCATION_SIZE always does), the driver's code when it cannot tell        */  \
    /* (VX40_IOCTL_LOCATION). Talks to no card. */                                        \
    X(72, int, VX40_CardLocation, (uint8_t CardNumber, char *Text, uint32_t Size))         \
    /* Copies the driver in use into *driver (vx40_driver.h), for a driver that wraps  */ \
    /* it. */                                                                             \
    X(73, int, VX40_GetDriver, (VX40_Driver *driver))

#endif
