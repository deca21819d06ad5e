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
