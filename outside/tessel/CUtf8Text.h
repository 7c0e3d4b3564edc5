// Bounded copies between the fixed UTF-8 text fields of records and callers' buffers, cut at a
// character boundary so a cut never leaves half a character behind. A field need not be
// terminated; neither side is read or written past its size, and every copy terminates.
#pragma once

#include <cstddef>

class CUtf8Text
{
public:
    // Bytes of the longest prefix of text (up to its terminator) that fits in maxBytes bytes
    // without splitting a character.
    static size_t CutLength(const char* text, size_t maxBytes);
    // Stores text in the field, cut to size - 1 bytes, the rest zero; null clears the field.
    static void CopyIn(char* field, size_t size, const char* text);
    // Copies the field's text into a buffer of size bytes; false (nothing written) for no
    // buffer or a size below 1.
    static bool CopyOut(char* buffer, int size, const char* field, size_t fieldSize);

    template <size_t N>
    static void CopyIn(char (&field)[N], const char* text)
    {
        CopyIn(field, N, text);
    }
    template <size_t N>
    static bool CopyOut(char* buffer, int size, const char (&field)[N])
    {
        return CopyOut(buffer, size, field, N);
    }
};
