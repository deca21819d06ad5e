/* A program built against the installed package: it brings its own driver
   (a one-card stand-in answering identification) and drives the card. */
#include <stdio.h>
#include <string.h>

#include <vx40.h>

static const uint8_t identification[] = {1, 0x02, 0x08, 0x24}; /* one ML12-8-24 */
static uint8_t last_write[64];
static uint32_t last_write_length;
/* Set by a two-byte write starting with 0x02 and cleared by the read that answers it, so a read
   without a fresh request fails with code 5. */
static int ident_requested;
static int vendor_requests;
static int closed;

static uintptr_t fake_open(void *context, const char *name)
{
    (void)context;
    /* Only the first device name gives a handle and any other name gives 0, which is why main
       expects a count of one. */
    return strcmp(name, "\\\\.\\Ezusb-0") == 0 ? 42 : 0;
}

/* The buffer out serves both directions: bytes to send on a bulk write, room for the answer on a
   bulk read. The first byte of in names the pipe. The result is 0 or an error number. */
static uint32_t fake_ioctl(void *context, uintptr_t handle, uint32_t code, const void *in,
                           uint32_t in_size, void *out, uint32_t out_size, uint32_t *transferred)
{
    (void)context;
    (void)in_size;
    if (handle != 42)
        return 9; /* EBADF */
    uint32_t pipe = in ? ((const uint8_t *)in)[0] : 0;
    if (code == VX40_IOCTL_VENDOR_REQUEST) {
        ++vendor_requests;
        return 0;
    }
    /* The size test keeps the copy inside last_write's 64 bytes; a longer write falls through to
       the error at the end. */
    if (code == VX40_IOCTL_BULK_WRITE && pipe == 2 && out_size <= sizeof last_write) {
        memcpy(last_write, out, out_size);
        last_write_length = out_size;
        ident_requested = out_size == 2 && last_write[0] == 0x02;
        *transferred = out_size;
        return 0;
    }
    if (code == VX40_IOCTL_BULK_READ && pipe == 5 && ident_requested) {
        memcpy(out, identification, sizeof identification);
        *transferred = sizeof identification;
        ident_requested = 0;
        return 0;
    }
    return 5; /* EIO */
}

static uint32_t fake_close(void *context, uintptr_t handle)
{
    (void)context;
    (void)handle;
    ++closed;
    return 0;
}

/* Returns 1 from the function that uses it, so it fits only functions returning a number. The
   do-while makes it one statement, usable in an unbraced if. */
#define CHECK(condition)                                                        \
    do {                                                                        \
        if (!(condition)) {                                                     \
            fprintf(stderr, "consumer: failed: %s (last error 0x%08X)\n",       \
                    #condition, (unsigned)VX40_errors());                        \
            return 1;                                                           \
        }                                                                       \
    } while (0)

int main(void)
{
    const VX40_Driver driver = {NULL, fake_open, fake_ioctl, fake_close};
    CHECK(VX40_SetDriver(&driver) == 1);
    uint8_t count = 0;
    CHECK(VX40_OpenDevices(&count) == 1 && count == 1);
    ModuleInfo info;
    CHECK(VX40_GetInfosModule(1, 0, &info) == 1);
    CHECK(info.ModuleCount == 1 && strcmp(info.ModelName[0], "ML12-8-24") == 0);
    CHECK(VX40_RawOutport(1, 1, 0, 0, 0x5A) == 1);
    /* A header byte, then the value with its low byte first: 0x5A fills the first data byte and
       the other three stay 0. */
    const uint8_t expected[] = {0x80, 0x5A, 0, 0, 0};
    CHECK(last_write_length == 5 && memcmp(last_write, expected, 5) == 0);
    /* Identification reported a single module, so position 2 holds none; the error is read
       straight after the call that sets it. */
    CHECK(VX40_RawOutport(1, 2, 0, 0, 0) == 0 && VX40_errors() == ERR_MODULE_TYPE);
    CHECK(VX40_CloseAll() == 1);
    /* Both counters are totals for the whole run, so they are compared only after VX40_CloseAll;
       the one handle opened must be closed exactly once. */
    CHECK(vendor_requests == 4 && closed == 1);
    puts("consumer: ok");
    return 0;
}
