// One framed packet: building its bytes and cutting packets out of a received byte stream.
#pragma once

#include "DevSimProtocol.h"

#include <vector>

namespace devsim {

class CSimPacket
{
public:
    CSimPacket();

    // The whole packet, length word first.
    std::vector<unsigned char> Encode() const;
    // The same bytes added at the end of out (several packets sent in one write).
    void AppendTo(std::vector<unsigned char>& out) const;
    // The head (and extension) of a packet whose payload of payloadLength bytes is written in
    // place, added at the end of out: where the (zeroed) payload goes; the payload member is
    // not used.
    unsigned char* AppendHeadTo(std::vector<unsigned char>& out, size_t payloadLength) const;
    // The same head written at p (HeadLength() bytes); its length is returned.
    size_t PutHead(unsigned char* p, size_t payloadLength) const;
    size_t HeadLength() const;

    enum ParseResult {
        PARSE_OK,
        PARSE_NEED_MORE,
        PARSE_BAD, // not this framing: the connection should end
    };
    // Takes one packet from the front of buffer (removing its bytes) when it is complete.
    static ParseResult Take(std::vector<unsigned char>& buffer, CSimPacket& packet);

    uint32_t command;
    uint32_t sequence;
    uint8_t kind;
    bool hasExtension;
    unsigned char extension[kExtensionLength];
    std::vector<unsigned char> payload;
};

} // namespace devsim
