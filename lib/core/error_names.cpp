// Names and one-line messages of the library's error codes, for programs
// that show a failure to a person.
#include <cstdint>

#include "vx40.h"

namespace {

struct ErrorText {
    uint32_t code;
    const char *name;
    const char *message;
};

#define VX40_ERROR_TEXT(name, message) {name, #name, message},
constexpr ErrorText kErrorTexts[] = {VX40_ERROR_TABLE(VX40_ERROR_TEXT)};
#undef VX40_ERROR_TEXT

const ErrorText *find_error_text(uint32_t code)
{
    for (const ErrorText &text : kErrorTexts)
        if (text.code == code)
            return &text;
    return nullptr;
}

} // namespace

extern "C" VX40_API const char *VX40_CALL VX40_ErrorName(uint32_t Code)
{
    const ErrorText *text = find_error_text(Code);
    return text ? text->name : nullptr;
}

extern "C" VX40_API const char *VX40_CALL VX40_ErrorMessage(uint32_t Code)
{
    const ErrorText *text = find_error_text(Code);
    return text ? text->message : nullptr;
}
