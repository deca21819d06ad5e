/*
 * Implements the library handle on dlopen, with a null handle standing for both not loaded and
 * already unloaded.
 */
#include "dynamic_library.h"

#include <dlfcn.h>

namespace vx40::test {

DynamicLibrary::DynamicLibrary(const char *path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_)
        error_ = dlerror();
}

DynamicLibrary::~DynamicLibrary() { unload(); }

void *DynamicLibrary::symbol(const char *name) const { return dlsym(handle_, name); }

bool DynamicLibrary::unload()
{
    // Clearing the handle first keeps the destructor from closing it again after an explicit
    // unload.
    void *handle = handle_;
    handle_ = nullptr;
    return handle && dlclose(handle) == 0;
}

bool DynamicLibrary::is_loaded(const char *path)
{
    // RTLD_NOLOAD still takes a reference on success, hence the dlclose.
    void *handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace vx40::test
