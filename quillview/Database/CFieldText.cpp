/*
 * Moves text between QString and fixed-size char fields, with the field size bounding each read
 * and write.
 */
#include "CFieldText.h"

#include <cstring>

QString CFieldText::Read(const char* field, size_t size)
{
    if (!field)
        return QString();
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, size)));
}

void CFieldText::Write(char* field, size_t size, const QString& text)
{
    if (!field || size == 0)
        return;
    std::memset(field, 0, size);
    const QByteArray utf8 = text.toUtf8();
    size_t len = static_cast<size_t>(utf8.size());
    // With size 4, the 4 bytes of "abé" are first cut to 3; the byte at index 3 continues é, so
    // len drops to 2 and "ab" is stored.
    if (len > size - 1) {
        len = size - 1;
        // Step back over continuation bytes so no character is split.
        while (len > 0 && (static_cast<unsigned char>(utf8[static_cast<int>(len)]) & 0xC0) == 0x80)
            --len;
    }
    // The zeroed field already supplies the terminator.
    std::memcpy(field, utf8.constData(), len);
}

void CFieldText::Copy(char* dst, const char* src, size_t size)
{
    if (!dst || !src || size == 0)
        return;
    std::memcpy(dst, src, size);
    dst[size - 1] = '\0';
}

bool CFieldText::Equal(const char* a, const char* b, size_t size)
{
    // Bytes after a shared terminator do not count.
    return std::strncmp(a, b, size) == 0;
}
