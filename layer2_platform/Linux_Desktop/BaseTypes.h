// Fixed-width integer names, GUID and file time shared by every deliverable.
#pragma once

#include <cstdint>

typedef std::uint8_t tuint8;
typedef std::int8_t tint8;
typedef std::uint16_t tuint16;
typedef std::int16_t tint16;
typedef std::uint32_t tuint32;
typedef std::int32_t tint32;
typedef std::uint64_t tuint64;
typedef std::int64_t tint64;
typedef std::uintptr_t tuint_ptr;
typedef std::intptr_t tint_ptr;

// 128-bit identifier: u32, u16, u16 and eight bytes, little endian in memory.
struct GUID {
    tuint32 Data1;
    tuint16 Data2;
    tuint16 Data3;
    tuint8 Data4[8];
};
static_assert(sizeof(GUID) == 16, "GUID is 16 bytes");

inline bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

static const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Count of 100-ns units since 1601-01-01; 0 means no time.
typedef tuint64 _file_time;
static const _file_time ZERO_FILE_TIME = 0;

// 100-ns units between 1601-01-01 and 1970-01-01.
static const tuint64 FILE_TIME_UNIX_EPOCH = 116444736000000000ULL;
