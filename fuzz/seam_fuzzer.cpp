// The library on a driver whose every answer comes from the input (whether a
// device opens, the status, the reported byte count and the bytes of every
// transfer), driven through a sequence of exports that the input chooses.
// Besides what the sanitizers catch, it checks that every result is 0 or 1,
// that a failure leaves a nonzero last error and the out-values untouched,
// that nothing is read beyond the bytes the driver reported, and that the
// driver never sees a handle that is closed, nor a close of one twice.
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "card_table.h"
#include "fuzz_input.h"
#include "last_error.h"
#include "vx40.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse its call on the
// same line as defined().
#define VX40_FUZZ_POISON 1
#endif
#endif
#if !defined(VX40_FUZZ_POISON) && defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer by this macro. With neither announcement, Poisoned does nothing
// and the check on unreported bytes drops out.
#define VX40_FUZZ_POISON 1
#endif
#ifdef VX40_FUZZ_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace vx40::fuzz {
namespace {

// The bytes of a read buffer beyond what the driver reported, made
// unreadable until the driver is called again or the export returns.
class Poisoned {
public:
    // Poisons the bytes and records them for clear(); touching them then ends in an
    // AddressSanitizer report. Only addresses are stored, so the buffer must stay alive until
    // clear().
    void add(uint8_t *start, std::size_t size)
    {
#ifdef VX40_FUZZ_POISON
        if (size == 0)
            return;
        ASAN_POISON_MEMORY_REGION(start, size);
        regions_.push_back({start, size});
#else
        (void)start;
        (void)size;
#endif
    }

    // Must run before a poisoned buffer is written again or its memory reused: poison belongs to
    // the address, not the variable, and would otherwise make unrelated code fail later.
    void clear()
    {
#ifdef VX40_FUZZ_POISON
        for (const auto &[start, size] : regions_)
            ASAN_UNPOISON_MEMORY_REGION(start, size);
#endif
        regions_.clear();
    }

private:
    struct Region {
        uint8_t *start;
        std::size_t size;
    };
    std::vector<Region> regions_;
};

// The callbacks' shared state. It borrows the current run's input, and `open` mirrors the handles
// the library should hold, so that each use or close can be checked against it.
struct FuzzDriver {
    FuzzInput *input = nullptr;
    std::set<uintptr_t> open;
    // Counts up and is not reset between runs, so a closed handle's number does not come back and
    // a stale use cannot pass for a valid one. It starts above 0 because fuzz_open returns 0 for
    // "not opened".
    uintptr_t next_handle = 0x1000;
    Poisoned poisoned;

    // Draws one byte: below 224 is success, the other 32 values pick an error by remainder, e.g.
    // 225 % 6 = 3 gives ENODEV. A spent input yields 0, hence success.
    uint32_t status()
    {
        static const uint32_t kFailures[] = {EIO, ETIMEDOUT, EPIPE, ENODEV, EOVERFLOW, 0xE056000B};
        const uint8_t choice = input->byte();
        return choice < 224 ? 0 : kFailures[choice % std::size(kFailures)];
    }
};

// Global because the callbacks ignore their context argument, which the seam sets to null.
FuzzDriver driver;

uintptr_t fuzz_open(void *, const char *name)
{
    driver.poisoned.clear();
    VX40_FUZZ_CHECK(name != nullptr);
    // 48 of the 256 byte values open a device; a spent input reads as 0 and opens one too.
    if (driver.input->byte() >= 0x30)
        return 0;
    const uintptr_t handle = driver.next_handle++;
    driver.open.insert(handle);
    return handle;
}

uint32_t fuzz_ioctl(void *, uintptr_t handle, uint32_t code, const void *in, uint32_t in_size,
                    void *out, uint32_t out_size, uint32_t *transferred)
{
    driver.poisoned.clear();
    VX40_FUZZ_CHECK(driver.open.count(handle) == 1); // never a closed handle
    VX40_FUZZ_CHECK(transferred != nullptr);
    VX40_FUZZ_CHECK(in != nullptr || in_size == 0);
    // A failing status returns before `out` or `*transferred` is written, so the library gets no
    // count to rely on.
    const uint32_t status = driver.status();
    if (status != 0)
        return status;
    switch (code) {
    case VX40_IOCTL_BULK_READ: {
        VX40_FUZZ_CHECK(out != nullptr || out_size == 0);
        // Now and then a count beyond the buffer, which the library must refuse.
        const uint32_t reported = driver.input->below(out_size + 3);
        // With out_size 64, `reported` runs from 0 to 66. A report of 10 fills 10 bytes and
        // poisons 54; a report of 66 fills all 64 and poisons none, so the driver itself never
        // writes past the buffer.
        const uint32_t delivered = reported < out_size ? reported : out_size;
        auto *bytes = static_cast<uint8_t *>(out);
        driver.input->bytes(bytes, delivered);
        driver.poisoned.add(bytes + delivered, out_size - delivered);
        *transferred = reported;
        return 0;
    }
    case VX40_IOCTL_BULK_WRITE:
        // A write's payload also arrives through `out`. Byte values below 240 report it as fully
        // sent; the other 16 draw a count that may be short, exact or up to two too large.
        VX40_FUZZ_CHECK(out != nullptr || out_size == 0);
        *transferred = driver.input->byte() < 240 ? out_size : driver.input->below(out_size + 3);
        return 0;
    case VX40_IOCTL_VENDOR_REQUEST:
        VX40_FUZZ_CHECK(in_size == VX40_VENDOR_REQUEST_SIZE);
        *transferred = 1;
        return 0;
    default:
        invariant_broken("an unknown control code");
    }
}

uint32_t fuzz_close(void *, uintptr_t handle)
{
    driver.poisoned.clear();
    // The handle leaves the set before the status is drawn, so a close that reports EIO still
    // counts as closed, and closing that handle again breaks the check.
    VX40_FUZZ_CHECK(driver.open.erase(handle) == 1); // never twice
    return driver.input->byte() < 248 ? 0 : EIO;
}

// One export's call: result 0 or 1; on failure a nonzero last error and
// the out-values as they were.
template <typename Out, std::size_t N, typename Call> void with_out(Call call)
{
    Out out[N];
    // A fill pattern rather than zeros, so that a failing export that clears its out-values is
    // caught as well.
    std::memset(out, 0xA5, sizeof out);
    Out before[N];
    std::memcpy(before, out, sizeof out);
    // Clears any error left by an earlier call, so a nonzero code after a failure must come from
    // this one.
    platform::set_last_error(0);
    const int result = call(out);
    // Lifts the poison while the buffers passed to the call still exist; case 5's vector, for one,
    // is freed only after this returns.
    driver.poisoned.clear();
    VX40_FUZZ_CHECK(result == 0 || result == 1);
    if (result == 0) {
        VX40_FUZZ_CHECK(VX40_errors() != 0);
        VX40_FUZZ_CHECK(std::memcmp(out, before, sizeof out) == 0);
    }
}

// For exports without out-values: a dummy byte that the call never sees satisfies the comparison,
// leaving the checks on result and last error.
template <typename Call> void plain(Call call)
{
    with_out<uint8_t, 1>([&](uint8_t *) { return call(); });
}

// Each step first draws the same 15 bytes of operands, needed or not, then one byte for the
// choice. The chosen case and the driver's callbacks go on reading from the same input, so their
// order of calls decides what each byte means.
void one_export(FuzzInput &in)
{
    // Cards 0 and 5 and slots 0 and 9 lie outside the table.
    const uint8_t card = static_cast<uint8_t>(in.below(6));
    const uint8_t slot = static_cast<uint8_t>(in.below(10));
    const uint8_t value8 = in.byte();
    const uint16_t value16 = in.u16();
    const uint8_t channel1 = static_cast<uint8_t>(in.below(10));
    const uint8_t channel2 = static_cast<uint8_t>(in.below(10));
    uint16_t codes[4];
    for (uint16_t &code : codes)
        code = in.u16();
    // 42 and 43 have no case of their own and run the frame cycle. If the input ends before this
    // draw, the choice is 0 and the step opens the devices.
    switch (in.below(44)) {
    case 0: with_out<uint8_t, 1>([](uint8_t *count) { return VX40_OpenDevices(count); }); break;
    case 1: plain([&] { return VX40_CloseDevice(card); }); break;
    case 2: plain([] { return VX40_CloseAll(); }); break;
    case 3:
        with_out<ModuleInfo, 1>([&](ModuleInfo *info) { return VX40_GetInfosModule(card, slot, info); });
        break;
    case 4: {
        uint8_t bytes[64];
        in.bytes(bytes, sizeof bytes);
        // Runs from 0 to 64, so the length never exceeds the array and a read beyond it would be
        // the library's.
        const uint32_t length = in.below(sizeof bytes + 1);
        with_out<uint32_t, 1>([&](uint32_t *count) {
            return VX40_WriteEndpoint(card, value8, length, bytes, count);
        });
        break;
    }
    case 5: {
        // Sized exactly as announced, 0 to 64 bytes, so AddressSanitizer can see an access past
        // the end. At size 0 data() may be null.
        std::vector<uint8_t> buffer(in.below(65));
        with_out<uint32_t, 1>([&](uint32_t *count) {
            return VX40_ReadEndpoint(card, value8, static_cast<uint32_t>(buffer.size()),
                                     buffer.data(), count);
        });
        break;
    }
    case 6: VX40_ResetWriteTrame(card); break;
    case 7: VX40_ResetReadTrame(card); break;
    // One byte gives two numbers from 0 to 7: 0x2B yields 3 from its low three bits and 5 from the
    // next three.
    case 8: plain([&] { return VX40_RawOutport(card, slot, value8 & 7, value8 >> 3 & 7, in.u32()); }); break;
    case 9: with_out<uint32_t, 1>([&](uint32_t *v) { return VX40_RawInport(card, slot, v); }); break;
    case 10: plain([&] { return VX40_Outport(card, slot, value8 & 7, in.u32(), value8 >> 3 & 7); }); break;
    case 11: with_out<uint32_t, 1>([&](uint32_t *v) { return VX40_Inport(card, slot, v); }); break;
    case 12: plain([&] { return VX40_Transmit(card); }); break;
    case 13: plain([&] { return VX40_Receive(card); }); break;
    // Immediate digital operations.
    case 14: with_out<uint16_t, 1>([&](uint16_t *v) { return VX40_ML11_16Entrees(card, slot, v); }); break;
    case 15: with_out<uint8_t, 1>([&](uint8_t *v) { return VX40_ML11_8Entrees(card, slot, v); }); break;
    case 16: plain([&] { return VX40_ML12_16Sorties(card, slot, value16); }); break;
    case 17: plain([&] { return VX40_ML12_8Sorties(card, slot, value8); }); break;
    case 18: plain([&] { return VX40_ML13_Sorties(card, slot, value8); }); break;
    case 19: with_out<uint8_t, 1>([&](uint8_t *v) { return VX40_ML13_Entrees(card, slot, v); }); break;
    case 20: plain([&] { return VX40_ML14_Sorties(card, slot, value8); }); break;
    case 21: with_out<uint16_t, 1>([&](uint16_t *v) { return VX40_ML14_Entrees(card, slot, v); }); break;
    case 22: plain([&] { return VX40_ML15_8Sorties(card, slot, value8); }); break;
    case 23: plain([&] { return VX40_ML15_16Sorties(card, slot, value16); }); break;
    // Immediate analog operations.
    case 24: {
        using Read = int(VX40_CALL *)(uint8_t, uint8_t, uint16_t *);
        static const Read kReads[] = {VX40_MR21_Entrees, VX40_MR22_Entrees, VX40_MR23_Entrees,
                                      VX40_MR27_Entrees};
        const Read read = kReads[value8 % std::size(kReads)];
        // Room for eight codes, whichever of the four reads was picked.
        with_out<uint16_t, 8>([&](uint16_t *v) { return read(card, slot, v); });
        break;
    }
    case 25: {
        using Write = int(VX40_CALL *)(uint8_t, uint8_t, const uint16_t *);
        static const Write kWrites[] = {VX40_MR24_Sorties, VX40_MR25_Sorties, VX40_MR26_Sorties};
        const Write write = kWrites[value8 % std::size(kWrites)];
        plain([&] { return write(card, slot, codes); });
        break;
    }
    case 26: plain([&] { return VX40_MR23_Sorties(card, slot, value8); }); break;
    // The counter.
    case 27: plain([&] { return VX40_MQ31_LoadConfig(card, slot, value8); }); break;
    case 28: plain([&] { return VX40_MQ31_LoadValue(card, slot, in.u32()); }); break;
    case 29: with_out<uint8_t, 1>([&](uint8_t *v) { return VX40_MQ31_ReadIRQ(card, slot, v); }); break;
    case 30: with_out<uint32_t, 1>([&](uint32_t *v) { return VX40_MQ31_ReadValue(card, slot, v); }); break;
    // Frame mode: requests, outputs and the answers' read-out.
    case 31: {
        using Recover = int(VX40_CALL *)(uint8_t, uint8_t, uint8_t, uint8_t);
        static const Recover kRecovers[] = {VX40_MR21_SetRecover, VX40_MR22_SetRecover,
                                            VX40_MR23_SetRecover, VX40_MR27_SetRecover};
        const Recover recover = kRecovers[value8 % std::size(kRecovers)];
        // The channels run from 0 to 9 independently, so equal and descending pairs occur too.
        plain([&] { return recover(card, slot, channel1, channel2); });
        break;
    }
    case 32: {
        using Get = int(VX40_CALL *)(uint8_t, uint8_t, uint16_t *);
        static const Get kGets[] = {VX40_MR21_GetEntrees, VX40_MR22_GetEntrees,
                                    VX40_MR23_GetEntrees, VX40_MR27_GetEntrees};
        const Get get = kGets[value8 % std::size(kGets)];
        with_out<uint16_t, 2>([&](uint16_t *v) { return get(card, slot, v); });
        break;
    }
    case 33: {
        using Set = int(VX40_CALL *)(uint8_t, uint8_t, uint8_t, uint8_t, const uint16_t *);
        static const Set kSets[] = {VX40_MR24_SetSorties, VX40_MR25_SetSorties,
                                    VX40_MR26_SetSorties};
        const Set set = kSets[value8 % std::size(kSets)];
        plain([&] { return set(card, slot, channel1, channel2, codes); });
        break;
    }
    case 34: plain([&] { return VX40_MR23_Set4Sorties(card, slot, value8); }); break;
    case 35: {
        using Recover = int(VX40_CALL *)(uint8_t, uint8_t);
        static const Recover kRecovers[] = {VX40_ML11_SetRecover, VX40_ML13_SetRecover,
                                            VX40_ML14_SetRecover};
        const Recover recover = kRecovers[value8 % std::size(kRecovers)];
        plain([&] { return recover(card, slot); });
        break;
    }
    case 36: with_out<uint16_t, 1>([&](uint16_t *v) { return VX40_ML11_Get16Entrees(card, slot, v); }); break;
    case 37: with_out<uint8_t, 1>([&](uint8_t *v) { return VX40_ML11_Get8Entrees(card, slot, v); }); break;
    case 38: with_out<uint8_t, 1>([&](uint8_t *v) { return VX40_ML13_GetEntrees(card, slot, v); }); break;
    case 39: with_out<uint16_t, 1>([&](uint16_t *v) { return VX40_ML14_GetEntrees(card, slot, v); }); break;
    case 40: {
        using Set16 = int(VX40_CALL *)(uint8_t, uint8_t, uint16_t);
        static const Set16 kSets[] = {VX40_ML12_Set16Sorties, VX40_ML15_Set16Sorties};
        const Set16 set = kSets[value8 % std::size(kSets)];
        plain([&] { return set(card, slot, value16); });
        break;
    }
    case 41: {
        using Set8 = int(VX40_CALL *)(uint8_t, uint8_t, uint8_t);
        static const Set8 kSets[] = {VX40_ML12_Set8Sorties, VX40_ML13_SetSorties,
                                     VX40_ML14_SetSorties, VX40_ML15_Set8Sorties};
        const Set8 set = kSets[value8 % std::size(kSets)];
        plain([&] { return set(card, slot, value8); });
        break;
    }
    default: {
        // A whole frame cycle: reset, a few records, transmit, receive.
        VX40_ResetWriteTrame(card);
        VX40_ResetReadTrame(card);
        // Each call is checked by itself and not chained with &&, so transmit and receive also run
        // after a refused record.
        plain([&] { return VX40_ML11_SetRecover(card, slot); });
        plain([&] { return VX40_MR21_SetRecover(card, slot, channel1, channel2); });
        plain([&] { return VX40_Transmit(card); });
        plain([&] { return VX40_Receive(card); });
        break;
    }
    }
}

} // namespace
} // namespace vx40::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    using namespace vx40::fuzz;
    FuzzInput in(data, size);
    // Points at a local of this run, so it must be set anew each time before the library can call
    // the driver.
    driver.input = &in;
    static const VX40_Driver seam = {nullptr, fuzz_open, fuzz_ioctl, fuzz_close};
    VX40_SetDriver(&seam);
    // At most 64 steps, so a long input can have bytes left. The closes below use these up, one
    // per call of fuzz_close, and succeed from then on.
    for (int step = 0; step < 64 && !in.empty(); ++step)
        one_export(in);
    // The input is spent: every close now succeeds, and the next run starts
    // from a freshly loaded library.
    while (!VX40_CloseAll()) {
    }
    driver.poisoned.clear();
    // Every handle given out must have been closed by now, including those from an open that
    // failed halfway.
    VX40_FUZZ_CHECK(driver.open.empty());
    // The card table outlives a run; without this, state left by one input could change the
    // outcome of the next and make a finding hard to reproduce.
    for (uint8_t card = 1; card <= vx40::core::kMaxCards; ++card)
        vx40::core::forget_card(card);
    // Detaches the callbacks before `in`, which they read through driver.input, goes out of scope.
    VX40_SetDriver(nullptr);
    return 0;
}
