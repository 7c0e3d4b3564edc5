// The 128-byte record passed by value with every page jump, from the caller through the page
// registry and the command object to the page's SetExeParam. Callers start from all zeros.
#pragma once

#include "BaseTypes.h"

#include <cstring>

struct _tagFunc_Page_Jump_Param
{
    // A caller may put the address of its own data here; valid only while the jump runs.
    tuint64 dwCallerValue;
    tuint8 byReserved[104];
    // 0 on a fresh jump; 1 in every copy the history keeps (a replay ignores the caller value).
    tuint64 dwReplay;
    // The group the page rolls back when it finishes; written by the registry.
    tuint64 dwReturnGroup;

    _tagFunc_Page_Jump_Param() { std::memset(this, 0, sizeof(*this)); }
};
static_assert(sizeof(_tagFunc_Page_Jump_Param) == 128, "the jump parameter is 128 bytes");
