// Payloads of the HiSilicon device family: codec blocks back to back, each after a 4-byte head
// (0x00, 0x01, u16 block length in 16-bit words, little endian; only the low byte is read).
#pragma once

namespace HisiFrame {

const int HEAD_LENGTH = 4;

// Hands every block to decodeBlock(block, bytes, out, room&) and appends what it writes. A head
// cut short, a block running past the payload or a block the decoder refuses fails the whole
// payload.
template <typename DecodeBlock>
bool DecodeBlocks(const void* in, int inLen, void* out, long& outLen, DecodeBlock decodeBlock)
{
    if (!in || !out || inLen < 0)
        return false;
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    long written = 0;
    int pos = 0;
    while (pos < inLen) {
        if (inLen - pos < HEAD_LENGTH)
            return false;
        const int bytes = src[pos + 2] * 2;
        if (bytes > inLen - pos - HEAD_LENGTH)
            return false;
        long room = outLen - written;
        if (!decodeBlock(src + pos + HEAD_LENGTH, bytes, dst + written, room))
            return false;
        written += room;
        pos += HEAD_LENGTH + bytes;
    }
    outLen = written;
    return true;
}

// Writes a head for a block of the given bytes.
inline void WriteHead(unsigned char* head, int blockBytes)
{
    const int words = blockBytes / 2;
    head[0] = 0x00;
    head[1] = 0x01;
    head[2] = static_cast<unsigned char>(words & 0xFF);
    head[3] = static_cast<unsigned char>((words >> 8) & 0xFF);
}

} // namespace HisiFrame
