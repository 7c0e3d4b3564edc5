/*
 * Converts between number lists and bytes by shifting, so the result does not depend on the
 * machine's byte order; 0x01020304 becomes 04 03 02 01.
 */
#include "CCfgLE32Array.h"

QByteArray CCfgLE32Array::Pack(const std::vector<tuint32>& values)
{
    QByteArray bytes;
    bytes.reserve(static_cast<int>(values.size() * 4));
    for (tuint32 v : values) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(static_cast<char>((v >> shift) & 0xFF));
    }
    return bytes;
}

std::vector<tuint32> CCfgLE32Array::Unpack(const QByteArray& bytes)
{
    std::vector<tuint32> values;
    // Integer division drops the remainder: 10 bytes give 2 numbers.
    const int count = bytes.size() / 4;
    values.reserve(static_cast<size_t>(count));
    // Read as unsigned, since a byte of 0x80 or more could otherwise extend its sign into the
    // higher bits.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (int i = 0; i < count; ++i, p += 4)
        values.push_back(tuint32(p[0]) | tuint32(p[1]) << 8 | tuint32(p[2]) << 16 |
                         tuint32(p[3]) << 24);
    return values;
}
