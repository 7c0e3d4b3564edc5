// Runs the library as a searcher or a responder inside a network namespace for the end-to-end
// test, until its standard input closes.
//
//   sonde_probe search
//       prints "notice <status> <mac> <address> <mask> <gateway> <dns1> <dns2> <node type>
//       <port> <version> <interface>" for every notice
//   sonde_probe respond <mac> <address> <mask> <gateway> <dns1> <dns2> <kind> <port>
//                       <version, hex> <interface>
//       answers every search with one record
#include "Sonde.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The 70-byte answer source record, written byte by byte at its offsets.
const int RECORD_SIZE = 70;
unsigned char g_record[RECORD_SIZE];

void Put(int offset, unsigned int value, int size)
{
    for (int i = 0; i < size; ++i)
        g_record[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

void OnNotice(char* mac, char* address, char* mask, char* gateway, char* dns1, char* dns2,
              unsigned int nodeType, unsigned int port, char* version, int status, char* name)
{
    std::printf("notice %d %s %s %s %s %s %s %u %u %s %s\n", status, mac, address, mask,
                gateway, dns1, dns2, nodeType, port, version, name);
    std::fflush(stdout);
}

void OnNotifySource(char* buffer, int size, int& count)
{
    count = 0;
    if (size < RECORD_SIZE)
        return;
    std::memcpy(buffer, g_record, RECORD_SIZE);
    count = 1;
}

void OnSetIP(char*, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int,
             char*)
{
}

// An address at its offset, in network order.
bool PutAddress(int offset, const char* text)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    std::memcpy(g_record + offset, &parsed.s_addr, 4);
    return true;
}

bool ParseRecord(char** argv)
{
    std::memset(g_record, 0, sizeof(g_record));
    unsigned int mac[6];
    if (std::sscanf(argv[0], "%x:%x:%x:%x:%x:%x", &mac[0], &mac[1], &mac[2], &mac[3], &mac[4],
                    &mac[5]) != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        g_record[20 + i] = static_cast<unsigned char>(mac[i]);
    if (!PutAddress(26, argv[1]) || !PutAddress(30, argv[2]) || !PutAddress(34, argv[3]) ||
        !PutAddress(38, argv[4]) || !PutAddress(42, argv[5]))
        return false;
    Put(46, static_cast<unsigned int>(std::strtoul(argv[6], nullptr, 10)), 4);
    Put(50, static_cast<unsigned int>(std::strtoul(argv[7], nullptr, 10)), 2);
    Put(54, static_cast<unsigned int>(std::strtoul(argv[8], nullptr, 16)), 4);
    std::memcpy(g_record, argv[9], strnlen(argv[9], 20));
    return true;
}

void WaitForEndOfInput()
{
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof(buffer)) > 0) {
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "search") == 0) {
        SONDE_Initial();
        SONDE_Search_Start(&OnNotice);
        std::printf("ready\n");
        std::fflush(stdout);
        WaitForEndOfInput();
        SONDE_Search_Stop();
        SONDE_Quit();
        return 0;
    }
    if (argc == 12 && std::strcmp(argv[1], "respond") == 0) {
        if (!ParseRecord(argv + 2)) {
            std::fprintf(stderr, "sonde_probe: bad record\n");
            return 2;
        }
        SONDE_Initial();
        SONDE_Notify_Start(&OnNotifySource, &OnSetIP);
        std::printf("ready\n");
        std::fflush(stdout);
        WaitForEndOfInput();
        SONDE_Notify_Stop();
        SONDE_Quit();
        return 0;
    }
    std::fprintf(stderr, "usage: sonde_probe search | respond <mac> <address> <mask> <gateway> "
                         "<dns1> <dns2> <kind> <port> <version-hex> <interface>\n");
    return 2;
}
