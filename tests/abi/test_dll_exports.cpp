// The DLL as programs bind it by ordinal: every export at its ordinal under
// its name, and nothing else.
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <map>
#include <string>

#include "dynamic_library.h"
#include "expected_exports.h"

namespace {

// Compares the DLL's exports with expected_exports() from two sides: by asking GetProcAddress and
// by walking the export directory in memory. Each test gets a fresh fixture that loads the
// library, and a failed load ends the test in SetUp, before its body uses the module handle.
class Dll : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.loaded()) << library.error(); }

    HMODULE module() const { return static_cast<HMODULE>(library.native_handle()); }
    FARPROC at_ordinal(int ordinal) const
    {
        // GetProcAddress takes a name pointer whose high word is zero as an ordinal.
        return GetProcAddress(module(), MAKEINTRESOURCEA(ordinal));
    }

    vx40::test::DynamicLibrary library{VX40_LIBRARY};
};

TEST_F(Dll, EveryOrdinalResolvesToTheFunctionOfItsName)
{
    const std::map<int, std::string> expected = expected_exports();
    for (const auto &[ordinal, name] : expected) {
        const FARPROC by_ordinal = at_ordinal(ordinal);
        // Checked first, since two failed lookups would compare equal below.
        ASSERT_NE(by_ordinal, nullptr) << "ordinal " << ordinal;
        EXPECT_EQ(by_ordinal, GetProcAddress(module(), name.c_str())) << "ordinal " << ordinal;
    }
    const int last = expected.rbegin()->first;
    // Probes gaps in the list and 16 ordinals past its end: with 73 as the last, 1..89.
    for (int ordinal = 1; ordinal <= last + 16; ++ordinal) {
        if (!expected.count(ordinal)) {
            EXPECT_EQ(at_ordinal(ordinal), nullptr) << "stray export at ordinal " << ordinal;
        }
    }
}

// The export directory of the loaded image, read as a program's loader reads it.
TEST_F(Dll, ExportDirectoryNamesEveryOrdinalAndNothingElse)
{
    const auto *base = reinterpret_cast<const uint8_t *>(module());
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    // Offsets in the headers count from the image base, so in a loaded module each one is simply
    // added to it.
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &entry =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(entry.VirtualAddress, 0u);
    const auto *directory =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY *>(base + entry.VirtualAddress);
    EXPECT_STREQ(reinterpret_cast<const char *>(base + directory->Name), "VX40.dll");

    const auto *names = reinterpret_cast<const DWORD *>(base + directory->AddressOfNames);
    const auto *name_ordinals =
        reinterpret_cast<const WORD *>(base + directory->AddressOfNameOrdinals);
    const auto *functions = reinterpret_cast<const DWORD *>(base + directory->AddressOfFunctions);
    std::map<int, std::string> listed;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        // The name table holds indexes into the address table, not ordinals: with a Base of 1,
        // index 65 is ordinal 66.
        const int ordinal = static_cast<int>(directory->Base + name_ordinals[i]);
        EXPECT_TRUE(listed.emplace(ordinal, reinterpret_cast<const char *>(base + names[i])).second)
            << "ordinal " << ordinal << " named twice";
    }
    EXPECT_EQ(listed, expected_exports());

    DWORD exported = 0; // slots of the address table that hold a function
    // Unused ordinals between Base and the highest one leave zero slots, so NumberOfFunctions
    // alone could count too many.
    for (DWORD i = 0; i < directory->NumberOfFunctions; ++i)
        exported += functions[i] != 0;
    // The names were found to have distinct ordinals, so any surplus here is a function exported
    // by ordinal only.
    EXPECT_EQ(exported, directory->NumberOfNames) << "an export without a name";
}

} // namespace
