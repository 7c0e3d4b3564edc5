/*
 * Writes packets into byte buffers and cuts them back out of received bytes. Encode and AppendTo
 * go through AppendHeadTo to PutHead, so the head is laid out in one place. Take reads the same
 * layout and removes one packet per call, so a caller repeats it until it no longer returns
 * PARSE_OK.
 */
#include "CSimPacket.h"

#include <cstring>

namespace devsim {

CSimPacket::CSimPacket()
    : command(0), sequence(kNoReplySequence), kind(PACKET_REQUEST), hasExtension(false),
      extension{}
{
}

std::vector<unsigned char> CSimPacket::Encode() const
{
    std::vector<unsigned char> out;
    AppendTo(out);
    return out;
}

void CSimPacket::AppendTo(std::vector<unsigned char>& out) const
{
    unsigned char* p = AppendHeadTo(out, payload.size());
    if (!payload.empty())
        std::memcpy(p, payload.data(), payload.size());
}

unsigned char* CSimPacket::AppendHeadTo(std::vector<unsigned char>& out, size_t payloadLength) const
{
    const size_t at = out.size();
    // The resize may move the storage, so pointers are taken only afterwards; the one returned
    // holds until out grows again.
    out.resize(at + HeadLength() + payloadLength);
    return out.data() + at + PutHead(out.data() + at, payloadLength);
}

size_t CSimPacket::HeadLength() const
{
    return kPacketHeadLength + (hasExtension ? kExtensionLength : 0);
}

size_t CSimPacket::PutHead(unsigned char* p, size_t payloadLength) const
{
    const size_t head = HeadLength();
    const size_t ext = head - kPacketHeadLength;
    const size_t length = head + payloadLength;
    std::memset(p, 0, kPacketHeadLength);
    // The length word does not count its own four bytes: a packet of 100 bytes carries 96.
    Put32(p, static_cast<uint32_t>(length - 4));
    Put32(p + 4, command);
    Put32(p + 8, sequence);
    p[12] = kind;
    p[13] = static_cast<unsigned char>(ext);
    if (ext)
        std::memcpy(p + kPacketHeadLength, extension, ext);
    return head;
}

CSimPacket::ParseResult CSimPacket::Take(std::vector<unsigned char>& buffer, CSimPacket& packet)
{
    if (buffer.size() < 4)
        return PARSE_NEED_MORE;
    const uint32_t rest = Get32(&buffer[0]);
    // Checked before waiting for more bytes, as a wild length would otherwise leave the connection
    // waiting for data that never comes. The lower bound also guarantees a whole head once the
    // packet is complete.
    if (rest < kPacketHeadLength - 4 || rest > kMaxPacketLength - 4)
        return PARSE_BAD;
    if (buffer.size() < 4 + static_cast<size_t>(rest))
        return PARSE_NEED_MORE;
    const uint8_t ext = buffer[13];
    // The extension must fit in what follows the head; otherwise begin would lie past end below.
    if ((ext != 0 && ext != kExtensionLength) || ext > rest - (kPacketHeadLength - 4))
        return PARSE_BAD;
    packet.command = Get32(&buffer[4]);
    packet.sequence = Get32(&buffer[8]);
    packet.kind = buffer[12];
    packet.hasExtension = ext != 0;
    if (ext)
        std::memcpy(packet.extension, &buffer[kPacketHeadLength], ext);
    auto begin = buffer.begin() + kPacketHeadLength + ext;
    auto end = buffer.begin() + 4 + rest;
    packet.payload.assign(begin, end);
    buffer.erase(buffer.begin(), end);
    return PARSE_OK;
}

} // namespace devsim
