// Device IP search on the local network: multicast search for devices (searcher) and answers to
// other searchers (responder).
//
// Threads: the callbacks run on the library's own threads (the search thread and the receive
// threads). They must return quickly and must not call any SONDE_ function.
#pragma once

#include "sonde_global.h"

enum {
    SONDE_STATUS_FOUND = 1,
    SONDE_STATUS_GONE = 2,
    SONDE_STATUS_CHANGED = 3,
};

// Search callback: MAC, address, mask, gateway, DNS 1, DNS 2 texts, node type, port, firmware
// version text, status (SONDE_STATUS_*), interface name. The texts live for the call only.
typedef void (*SONDE_SEARCH_CALLBACK)(char* mac, char* address, char* mask, char* gateway,
                                      char* dns1, char* dns2, unsigned int nodeType,
                                      unsigned int port, char* version, int status,
                                      char* nicName);

// Responder: fills the buffer with 70-byte answer source records and sets their number.
typedef void (*SONDE_NOTIFY_SOURCE_CALLBACK)(char* buffer, int size, int& count);

// Responder: a set-address command. The MAC points at 6 octets; the addresses are in network
// order as received; the text is the command's 28-byte text field.
typedef void (*SONDE_SET_IP_CALLBACK)(char* mac, unsigned int address, unsigned int mask,
                                      unsigned int gateway, unsigned int dns1,
                                      unsigned int dns2, char* text);

extern "C" {

// Opens the sockets on every usable interface and starts receiving. Always true.
SONDE_API bool SONDE_Initial();
// Closes the sockets and stops the receive threads. Always true.
SONDE_API bool SONDE_Quit();

// Starts the search (a request every 3 seconds). A call while a search runs does nothing.
SONDE_API bool SONDE_Search_Start(SONDE_SEARCH_CALLBACK callback);
// Stops the search and forgets the devices found, without gone notices.
SONDE_API void SONDE_Search_Stop();

// Registers the responder callbacks. Always true.
SONDE_API bool SONDE_Notify_Start(SONDE_NOTIFY_SOURCE_CALLBACK source,
                                  SONDE_SET_IP_CALLBACK setIP);
// Clears the responder callbacks; no responder callback runs once it has returned.
SONDE_API void SONDE_Notify_Stop();

// Sending set-address commands is not supported: always 0 and nothing is sent.
SONDE_API int SONDE_Set_DevIP(char* mac, char* address, char* mask, char* gateway, char* dns1,
                              char* dns2, char* text);
}
