// Export macros of the classes declared in these shared headers and defined by one of the
// libraries: default visibility, so that the defining library exports them and every other
// deliverable binds to that one copy; members only the defining library calls stay hidden.
#pragma once

#define COMMON_SDK_EXPORT __attribute__((visibility("default")))
#define COMMON_SDK_LOCAL __attribute__((visibility("hidden")))
