// Loading the built library by path, as a program does at run time.
#pragma once

#include <string>

namespace vx40::test {

class DynamicLibrary {
public:
    // Loads the library; loaded() tells whether that worked, error() why not.
    explicit DynamicLibrary(const char *path);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;

    bool loaded() const { return handle_ != nullptr; }
    std::string error() const { return error_; }
    void *symbol(const char *name) const;
    void *native_handle() const { return handle_; }
    // Unloads it now; true when the platform agreed.
    bool unload();

    template <typename Function> Function *function(const char *name) const
    {
        return reinterpret_cast<Function *>(symbol(name));
    }

    // Whether the library at `path` is in the process (without loading it).
    static bool is_loaded(const char *path);

private:
    void *handle_ = nullptr;
    std::string error_;
};

} // namespace vx40::test
