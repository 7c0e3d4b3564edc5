// Bounded copies between the fixed text fields of node records and callers' buffers. A field
// written by another program need not be terminated, and a caller's text need not be as long as
// the field: neither side is ever read or written past its size, and every copy terminates.
#pragma once

#include <cstring>

namespace NodeText
{

// Copies the field's text into a caller's buffer of len bytes; false for no buffer.
inline bool CopyOut(char* buffer, int len, const char* field, size_t fieldSize)
{
    if (buffer == nullptr || len < 1)
        return false;
    size_t n = strnlen(field, fieldSize);
    if (n > static_cast<size_t>(len) - 1)
        n = static_cast<size_t>(len) - 1;
    std::memcpy(buffer, field, n);
    buffer[n] = '\0';
    return true;
}

// Stores a caller's text in a field, cut to fieldSize - 1 bytes, the rest zero. Null clears.
inline void CopyIn(char* field, size_t fieldSize, const char* text)
{
    std::memset(field, 0, fieldSize);
    if (text == nullptr)
        return;
    std::memcpy(field, text, strnlen(text, fieldSize - 1));
}

template <size_t N>
inline bool CopyOut(char* buffer, int len, const char (&field)[N])
{
    return CopyOut(buffer, len, field, N);
}

template <size_t N>
inline void CopyIn(char (&field)[N], const char* text)
{
    CopyIn(field, N, text);
}

} // namespace NodeText
