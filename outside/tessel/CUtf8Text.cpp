/*
 * Copies UTF-8 text by byte count; where it must cut, it steps back over continuation bytes
 * (10xxxxxx) until the cut falls on the start of a character.
 */
#include "CUtf8Text.h"

#include <cstring>

namespace {

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

size_t CUtf8Text::CutLength(const char* text, size_t maxBytes)
{
    if (text == nullptr)
        return 0;
    // One byte past the limit is enough to tell whether the text fits.
    const size_t len = strnlen(text, maxBytes + 1);
    if (len <= maxBytes)
        return len;
    // text[maxBytes] exists: step back while it would start inside a character.
    size_t cut = maxBytes;
    // For 61 C3 A9 and maxBytes 2, text[2] is A9, so cut drops to 1.
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut])))
        --cut;
    return cut;
}

void CUtf8Text::CopyIn(char* field, size_t size, const char* text)
{
    if (field == nullptr || size == 0)
        return;
    // At most size - 1 bytes follow, so the last zero stays as terminator.
    std::memset(field, 0, size);
    std::memcpy(field, text ? text : "", CutLength(text, size - 1));
}

bool CUtf8Text::CopyOut(char* buffer, int size, const char* field, size_t fieldSize)
{
    if (buffer == nullptr || size < 1)
        return false;
    const size_t fieldLen = strnlen(field, fieldSize);
    size_t n = fieldLen;
    if (n > static_cast<size_t>(size) - 1) {
        n = static_cast<size_t>(size) - 1;
        while (n > 0 && IsContinuation(static_cast<unsigned char>(field[n])))
            --n;
    }
    std::memcpy(buffer, field, n);
    buffer[n] = '\0';
    return true;
}
