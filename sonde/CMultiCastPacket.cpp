/*
 * Builds, checks, compares and prints the search datagram, working on the raw bytes of the packed
 * record. The two makers clear the record, stamp magic, version and command, and leave zero in
 * whatever they do not set. A received buffer has to pass IsAcceptable before it is compared,
 * since the comparison takes no length. No function keeps state, so threads with buffers of their
 * own do not disturb each other.
 */
#include "CMultiCastPacket.h"

#include <cstdio>
#include <cstring>

void CMultiCastPacket::MakeSearchRequest(MultiCastInfo& packet)
{
    std::memset(&packet, 0, sizeof(packet));
    std::memcpy(packet.szMagic, SONDE_DEF::MAGIC, sizeof(packet.szMagic));
    packet.dwProtocolVer = SONDE_DEF::PROTOCOL_VERSION;
    packet.dwCommand = SONDE_DEF::CMD_SEARCH;
}

void CMultiCastPacket::MakeAnswer(const MultiCastSourceInfo& source, MultiCastInfo& packet)
{
    // IsSameAnswer compares reserved bytes and command text too, so they must hold zeros and not
    // stack remains.
    std::memset(&packet, 0, sizeof(packet));
    std::memcpy(packet.szMagic, SONDE_DEF::MAGIC, sizeof(packet.szMagic));
    packet.dwProtocolVer = SONDE_DEF::PROTOCOL_VERSION;
    packet.dwCommand = SONDE_DEF::CMD_ANSWER;
    // At most 19 characters so that the name always ends with a NUL.
    std::size_t nameLength = strnlen(source.szNICName, sizeof(source.szNICName));
    if (nameLength > sizeof(packet.szNICName) - 1)
        nameLength = sizeof(packet.szNICName) - 1;
    std::memcpy(packet.szNICName, source.szNICName, nameLength);
    std::memcpy(packet.byMAC, source.byMAC, sizeof(packet.byMAC));
    packet.dwIP = source.dwIP;
    packet.dwMask = source.dwMask;
    packet.dwGateway = source.dwGateway;
    packet.dwDNS1 = source.dwDNS1;
    packet.dwDNS2 = source.dwDNS2;
    packet.dwDevType = source.dwDevType;
    packet.wPort = source.wPort;
    packet.wCarriedB = source.wCarriedB;
    packet.dwSoftVer = source.dwSoftVer;
    packet.dwCarriedA = source.dwCarriedA;
    packet.dwCarriedC = source.dwCarriedC;
    packet.dwCarriedD = source.dwCarriedD;
}

bool CMultiCastPacket::IsAcceptable(const char* data, int length)
{
    // Null and short input are turned away before memcmp reads the magic. Longer datagrams pass.
    return data && length >= PACKET_SIZE &&
           std::memcmp(data, SONDE_DEF::MAGIC, sizeof(SONDE_DEF::MAGIC)) == 0;
}

bool CMultiCastPacket::IsSameAnswer(const char* a, const char* b)
{
    // The version takes bytes 4 to 7, so bytes 0 to 3 and 8 to 139 are compared.
    const std::size_t versionEnd = offsetof(MultiCastInfo, dwCommand);
    const std::size_t versionStart = offsetof(MultiCastInfo, dwProtocolVer);
    return std::memcmp(a, b, versionStart) == 0 &&
           std::memcmp(a + versionEnd, b + versionEnd, PACKET_SIZE - versionEnd) == 0;
}

void CMultiCastPacket::MACText(const tuint8 mac[6], char text[TEXT_SIZE])
{
    std::snprintf(text, TEXT_SIZE, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
}

void CMultiCastPacket::IPText(tuint32 address, char text[TEXT_SIZE])
{
    tuint8 octets[4];
    // Network order means the bytes already lie in memory in printing order, so no swap is needed.
    std::memcpy(octets, &address, sizeof(octets));
    std::snprintf(text, TEXT_SIZE, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
}

void CMultiCastPacket::VersionText(tuint32 version, char text[TEXT_SIZE])
{
    const unsigned major = version >> 24;
    const unsigned minor = (version >> 16) & 0xFF;
    const unsigned revision = (version >> 8) & 0xFF;
    const unsigned beta = version & 0xFF;
    // 0x01020300 gives "1.2.3" and 0x01020304 gives "1.2.3.beta4".
    if (beta == 0)
        std::snprintf(text, TEXT_SIZE, "%u.%u.%u", major, minor, revision);
    else
        std::snprintf(text, TEXT_SIZE, "%u.%u.%u.beta%u", major, minor, revision, beta);
}

void CMultiCastPacket::NICNameText(const char field[20], char text[NIC_NAME_TEXT_SIZE])
{
    // A field without a NUL gives length 20, and the terminator lands on index 20, the last byte
    // of text.
    const std::size_t length = strnlen(field, 20);
    std::memcpy(text, field, length);
    text[length] = '\0';
}
