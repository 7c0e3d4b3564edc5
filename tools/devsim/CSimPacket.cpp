#include "CSimPacket.h"

namespace devsim {

CSimPacket::CSimPacket()
    : command(0), sequence(kNoReplySequence), kind(PACKET_REQUEST), hasExtension(false),
      extension{}
{
}

std::vector<unsigned char> CSimPacket::Encode() const
{
    const size_t ext = hasExtension ? kExtensionLength : 0;
    std::vector<unsigned char> out(kPacketHeadLength + ext + payload.size());
    Put32(&out[0], static_cast<uint32_t>(out.size() - 4));
    Put32(&out[4], command);
    Put32(&out[8], sequence);
    out[12] = kind;
    out[13] = static_cast<unsigned char>(ext);
    if (ext)
        std::memcpy(&out[kPacketHeadLength], extension, ext);
    if (!payload.empty())
        std::memcpy(&out[kPacketHeadLength + ext], payload.data(), payload.size());
    return out;
}

CSimPacket::ParseResult CSimPacket::Take(std::vector<unsigned char>& buffer, CSimPacket& packet)
{
    if (buffer.size() < 4)
        return PARSE_NEED_MORE;
    const uint32_t rest = Get32(&buffer[0]);
    if (rest < kPacketHeadLength - 4 || rest > kMaxPacketLength - 4)
        return PARSE_BAD;
    if (buffer.size() < 4 + static_cast<size_t>(rest))
        return PARSE_NEED_MORE;
    const uint8_t ext = buffer[13];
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
