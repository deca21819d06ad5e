/*
 * Implements the library handle on the Win32 loader; the handle is kept as void * so that the
 * shared header needs no windows.h.
 */
#include "dynamic_library.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace vx40::test {

namespace {
HMODULE module(void *handle) { return static_cast<HMODULE>(handle); }
} // namespace

DynamicLibrary::DynamicLibrary(const char *path) : handle_(LoadLibraryA(path))
{
    if (!handle_)
        error_ = "LoadLibrary failed with code " + std::to_string(GetLastError());
}

DynamicLibrary::~DynamicLibrary() { unload(); }

void *DynamicLibrary::symbol(const char *name) const
{
    return reinterpret_cast<void *>(GetProcAddress(module(handle_), name));
}

bool DynamicLibrary::unload()
{
    // A second call, such as the destructor's, finds null and returns false.
    void *handle = handle_;
    handle_ = nullptr;
    return handle && FreeLibrary(module(handle));
}

// A loaded module answers to its file name.
bool DynamicLibrary::is_loaded(const char *path)
{
    const std::string name(path);
    // Without a separator, npos + 1 is 0 and the whole name is kept. GetModuleHandleA adds no
    // reference, so nothing is freed.
    return GetModuleHandleA(name.substr(name.find_last_of("/\\") + 1).c_str()) != nullptr;
}

} // namespace vx40::test
