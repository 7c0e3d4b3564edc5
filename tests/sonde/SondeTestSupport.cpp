/*
 * Supplies the search tests with a fixed camera answer and with the raw bytes of a record,
 * addresses staying in the network order that inet_pton produces.
 */
#include "SondeTestSupport.h"

#include <arpa/inet.h>
#include <cstring>

tuint32 IPv4(const char* text)
{
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

MultiCastInfo SampleAnswer()
{
    MultiCastInfo answer;
    // Zeroes the fields not set below, so that records compared byte by byte hold no leftover
    // stack content.
    std::memset(&answer, 0, sizeof(answer));
    std::memcpy(answer.szMagic, "MHED", 4);
    answer.dwProtocolVer = 0x00010004;
    answer.dwCommand = 2;
    std::strcpy(answer.szNICName, "eth0");
    const tuint8 mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    std::memcpy(answer.byMAC, mac, sizeof(mac));
    answer.wPort = 9008;
    answer.dwIP = IPv4("192.168.1.64");
    answer.dwMask = IPv4("255.255.255.0");
    answer.dwGateway = IPv4("192.168.1.1");
    answer.dwSoftVer = 0x01020305;
    answer.dwDevType = 2;
    answer.dwDNS1 = IPv4("8.8.8.8");
    answer.dwDNS2 = IPv4("8.8.4.4");
    return answer;
}

std::vector<char> Bytes(const MultiCastInfo& packet, std::size_t extra)
{
    // With `extra` 4 the result is four zero bytes longer than the record.
    std::vector<char> bytes(sizeof(packet) + extra, 0);
    std::memcpy(bytes.data(), &packet, sizeof(packet));
    return bytes;
}
