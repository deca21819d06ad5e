// The ModuleInfo record crosses the library boundary as bytes at fixed places.
#include <cstddef>

#include "vx40.h"

static_assert(sizeof(void *) != 4 || sizeof(ModuleInfo) == 96);
static_assert(offsetof(ModuleInfo, ModuleType) == 0);
static_assert(offsetof(ModuleInfo, ModuleCount) == 8);
static_assert(offsetof(ModuleInfo, ChannelCode) == 9);
static_assert(offsetof(ModuleInfo, RangeCode) == 17);
static_assert(sizeof(void *) != 4 || offsetof(ModuleInfo, ModelName) == 28);
static_assert(sizeof(void *) != 4 || offsetof(ModuleInfo, Description) == 60);
static_assert(sizeof(void *) != 4 || offsetof(ModuleInfo, TimerStarted) == 92);
// With 8-byte pointers (64-bit programs) the texts start at the next multiple of 8.
static_assert(sizeof(void *) != 8 || sizeof(ModuleInfo) == 168);
static_assert(sizeof(void *) != 8 || offsetof(ModuleInfo, ModelName) == 32);
static_assert(sizeof(void *) != 8 || offsetof(ModuleInfo, Description) == 96);
static_assert(sizeof(void *) != 8 || offsetof(ModuleInfo, TimerStarted) == 160);
