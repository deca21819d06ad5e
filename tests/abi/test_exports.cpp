// The shared library as programs see it: names, ordinals, load and unload.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dynamic_library.h"
#include "expected_exports.h"
#include "process_threads.h"
#include "vx40.h"

namespace {

// Compares one expected list of names and ordinals with the export table, the Windows definition
// file and the symbols of the loaded library, then watches what unloading does. For the unload
// tests a fake driver records its calls in one global witness, which outlives the library and can
// still be read once it is gone. The fixture loads the library and clears the witness before each
// test. The test then installs the driver, opens the cards, unloads, and only afterwards reads the
// record.
std::map<int, std::string> table_exports()
{
    std::map<int, std::string> exports;
// Expanded once per table row. A map refuses a second entry under the same ordinal, so checking
// the result of emplace reports a duplicate that would otherwise vanish unnoticed.
#define VX40_LIST_EXPORT(ordinal, result, name, parameters) \
    EXPECT_TRUE(exports.emplace(ordinal, #name).second) << "ordinal " << ordinal << " twice";
    VX40_EXPORT_TABLE(VX40_LIST_EXPORT)
#undef VX40_LIST_EXPORT
    return exports;
}

TEST(ExportTable, HoldsEveryNameAtItsOrdinal)
{
    EXPECT_EQ(table_exports(), expected_exports());
}

TEST(ExportTable, WindowsDefinitionFileListsTheTable)
{
    std::ifstream def(VX40_DEF_FILE);
    ASSERT_TRUE(def) << VX40_DEF_FILE;
    std::string line;
    std::getline(def, line);
    EXPECT_EQ(line, "LIBRARY VX40");
    std::getline(def, line);
    EXPECT_EQ(line, "EXPORTS");
    std::map<int, std::string> listed;
    std::string name, ordinal;
    // After the two heading lines the file is read as pairs of words. A pair such as "Name @3"
    // becomes entry 3; the check for '@' comes first because the number is taken from the second
    // character on.
    while (def >> name >> ordinal) {
        ASSERT_EQ(ordinal[0], '@') << name;
        listed.emplace(std::stoi(ordinal.substr(1)), name);
    }
    EXPECT_EQ(listed, expected_exports());
}

// A one-card driver that counts what the library does on the way out.
struct UnloadWitness {
    // The last byte of each ten-byte vendor request, in order of arrival.
    std::vector<uint8_t> vendor_data;
    int closes = 0;
    // Atomic because the polling thread increments it while the test thread reads it.
    std::atomic<int> polls{0};

    UnloadWitness &operator=(const UnloadWitness &) = delete;
    void reset()
    {
        vendor_data.clear();
        closes = 0;
        polls = 0;
    }
};
UnloadWitness witness;

// Only device 0 opens, so the tests expect a count of one card. The handle 7 is arbitrary: the
// other callbacks ignore it.
uintptr_t witness_open(void *, const char *name)
{
    return std::string(name) == "\\\\.\\Ezusb-0" ? 7 : 0;
}

uint32_t witness_ioctl(void *, uintptr_t, uint32_t code, const void *in, uint32_t in_size, void *,
                       uint32_t, uint32_t *transferred)
{
    // The size is checked before byte 9 is read; other requests are answered the same way but
    // leave no trace.
    if (code == VX40_IOCTL_VENDOR_REQUEST && in_size == 10)
        witness.vendor_data.push_back(static_cast<const uint8_t *>(in)[9]);
    *transferred = 0;
    return 0;
}

uint32_t witness_close(void *, uintptr_t)
{
    ++witness.closes;
    return 0;
}

class SharedLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        witness.reset();
        ASSERT_TRUE(library.loaded()) << library.error();
    }

    // The export under its own declaration, calling convention included.
    template <typename Function> Function *symbol(const char *name)
    {
        return library.function<Function>(name);
    }

    // Releasing the handle is not enough: another reference could keep the library loaded, and the
    // witness would then be read before the exit work had run.
    bool unload()
    {
        return library.unload() && !vx40::test::DynamicLibrary::is_loaded(VX40_LIBRARY);
    }

    // Built with the fixture, so the library is loaded before SetUp asks whether that worked.
    vx40::test::DynamicLibrary library{VX40_LIBRARY};
};

TEST_F(SharedLibrary, ResolvesEveryExportByName)
{
    for (const ExpectedExport &entry : kExpectedExports)
        EXPECT_NE(library.symbol(entry.name), nullptr) << entry.name;
    EXPECT_EQ(library.symbol("_ZN4vx404core11card_recordEh"), nullptr); // internals stay hidden
    EXPECT_EQ(library.symbol("_ZN4vx404core10card_tableE"), nullptr);
}

TEST_F(SharedLibrary, UnloadResetsAndClosesTheCardsStillOpen)
{
    const VX40_Driver driver{nullptr, witness_open, witness_ioctl, witness_close};
    ASSERT_EQ(symbol<decltype(VX40_SetDriver)>("VX40_SetDriver")(&driver), 1);
    uint8_t count = 0;
    ASSERT_EQ(symbol<decltype(VX40_OpenDevices)>("VX40_OpenDevices")(&count), 1);
    ASSERT_EQ(count, 1);
    ASSERT_TRUE(unload()) << "still loaded";
    // Nothing clears the record after the driver is set, so these four bytes cover opening and
    // unloading together.
    EXPECT_EQ(witness.vendor_data, (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(witness.closes, 1);
}

// Runs on the library's polling thread and therefore touches nothing but the atomic counter.
void VX40_CALL witness_poll(VX40_PollRecord) { ++witness.polls; }

// A polling thread must never be left running code of an unloaded library.
TEST_F(SharedLibrary, UnloadEndsThePollingThreads)
{
    const VX40_Driver driver{nullptr, witness_open, witness_ioctl, witness_close};
    ASSERT_EQ(symbol<decltype(VX40_SetDriver)>("VX40_SetDriver")(&driver), 1);
    uint8_t count = 0;
    ASSERT_EQ(symbol<decltype(VX40_OpenDevices)>("VX40_OpenDevices")(&count), 1);
    auto *timer = symbol<decltype(VX40_Timer)>("VX40_Timer");
    // Counted before the timer starts; taken later, the number would include the polling thread.
    const std::size_t threads = vx40::test::thread_count();
    ASSERT_EQ(timer(1, witness_poll, 1), 1);
    // Three polls prove that the thread is really at work when the unload comes.
    while (witness.polls < 3)
        std::this_thread::yield();
    ASSERT_TRUE(unload()) << "still loaded";
    EXPECT_EQ(vx40::test::thread_count(), threads); // the polling thread has ended
    EXPECT_EQ(witness.vendor_data, (std::vector<uint8_t>{1, 0, 1, 0}));
}

TEST_F(SharedLibrary, UnloadDoesNotWaitForAPeriodToEnd)
{
    const VX40_Driver driver{nullptr, witness_open, witness_ioctl, witness_close};
    ASSERT_EQ(symbol<decltype(VX40_SetDriver)>("VX40_SetDriver")(&driver), 1);
    uint8_t count = 0;
    ASSERT_EQ(symbol<decltype(VX40_OpenDevices)>("VX40_OpenDevices")(&count), 1);
    auto *timer = symbol<decltype(VX40_Timer)>("VX40_Timer");
    const std::size_t threads = vx40::test::thread_count();
    ASSERT_EQ(timer(1, witness_poll, 3600 * 1000), 1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(unload()) << "still loaded";
    // The limit leaves room for a slow machine, yet is far shorter than the period of 3600 * 1000
    // ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_EQ(vx40::test::thread_count(), threads);
    // Neither starting the timer nor ending it early may call the callback.
    EXPECT_EQ(witness.polls, 0);
}

} // namespace
