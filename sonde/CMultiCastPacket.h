// The 140-byte search datagram (request, answer, set-address command) and the 70-byte answer
// source record a responder fills, with the texts a searcher makes of an answer.
#pragma once

#include "BaseTypes.h"

#include <cstddef>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are little endian");

namespace SONDE_DEF {
const char SEARCH_GROUP[] = "234.55.55.55";
const char NOTIFY_GROUP[] = "234.55.55.56";
const tuint16 MULTICAST_PORT = 23456;
const tuint32 PROTOCOL_VERSION = 0x00010004;
const char MAGIC[4] = {'M', 'H', 'E', 'D'};

enum {
    CMD_SEARCH = 1,
    CMD_ANSWER = 2,
    CMD_SET_IP = 3,
};
}

#pragma pack(push, 1)
// Integers little endian; addresses 4 octets in network order.
struct MultiCastInfo {
    char szMagic[4];
    tuint32 dwProtocolVer;
    tuint32 dwCommand;
    char szNICName[20];
    tuint8 byMAC[6];
    tuint16 wPort;
    tuint32 dwIP;
    tuint32 dwMask;
    tuint32 dwGateway;
    tuint32 dwSoftVer;
    tuint32 dwCarriedA;
    tuint16 wCarriedB;
    tuint8 byReserved1[2];
    tuint32 dwDevType;
    tuint8 byReserved2[4];
    tuint32 dwCarriedC;
    tuint8 byReserved3[4];
    tuint32 dwCarriedD;
    char szCmdText[28];
    tuint32 dwDNS1;
    tuint32 dwDNS2;
    tuint8 byReserved4[20];
};

// One device interface as the responder's application describes it.
struct MultiCastSourceInfo {
    char szNICName[20];
    tuint8 byMAC[6];
    tuint32 dwIP;
    tuint32 dwMask;
    tuint32 dwGateway;
    tuint32 dwDNS1;
    tuint32 dwDNS2;
    tuint32 dwDevType;
    tuint16 wPort;
    tuint16 wCarriedB;
    tuint32 dwSoftVer;
    tuint32 dwCarriedA;
    tuint32 dwCarriedC;
    tuint32 dwCarriedD;
};
#pragma pack(pop)

static_assert(sizeof(MultiCastInfo) == 140, "MultiCastInfo is 140 bytes");
static_assert(offsetof(MultiCastInfo, byMAC) == 32, "MAC at 32");
static_assert(offsetof(MultiCastInfo, dwDevType) == 64, "device kind at 64");
static_assert(offsetof(MultiCastInfo, dwCarriedD) == 80, "carried value D at 80");
static_assert(offsetof(MultiCastInfo, dwDNS1) == 112, "DNS 1 at 112");
static_assert(sizeof(MultiCastSourceInfo) == 70, "MultiCastSourceInfo is 70 bytes");
static_assert(offsetof(MultiCastSourceInfo, dwCarriedD) == 66, "carried value D at 66");

class CMultiCastPacket
{
public:
    static const int PACKET_SIZE = sizeof(MultiCastInfo);
    // Room for "255.255.255.beta255" and the like, with the NUL.
    static const int TEXT_SIZE = 32;
    // The interface name field may fill all 20 bytes: 20 characters and a NUL.
    static const int NIC_NAME_TEXT_SIZE = 21;

    static void MakeSearchRequest(MultiCastInfo& packet);
    static void MakeAnswer(const MultiCastSourceInfo& source, MultiCastInfo& packet);

    // Long enough and carrying the magic; says nothing about the command.
    static bool IsAcceptable(const char* data, int length);
    // Whether two accepted datagrams say the same thing: their first 140 bytes compared
    // without the protocol version field.
    static bool IsSameAnswer(const char* a, const char* b);

    static void MACText(const tuint8 mac[6], char text[TEXT_SIZE]);
    // Address in network order, as stored in the record.
    static void IPText(tuint32 address, char text[TEXT_SIZE]);
    static void VersionText(tuint32 version, char text[TEXT_SIZE]);
    // Up to the first NUL, never beyond the 20-byte field.
    static void NICNameText(const char field[20], char text[NIC_NAME_TEXT_SIZE]);
};
