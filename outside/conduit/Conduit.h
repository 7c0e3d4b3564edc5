// Socket library for device connections: asynchronous TCP connects, immediate send and receive,
// listening with an accept observer, addresses of a connection and the MAC address of a local
// interface. Connections are named by handles (positive ints, never 0); a handle stays valid
// until CONDUIT_DestroyHNetCommunication, CONDUIT_UnRegisterNode or CONDUIT_DetachSocket.
//
// Threads: one accept thread per listening port, which calls the observer. Everything else runs
// on the caller's thread; every function may be called from any thread.
// P2P connects fail: this build has no P2P server.
#pragma once

#include "conduit_global.h"

#include "CListenSocketObserver.h"

#include <netinet/in.h>

enum {
    CONDUIT_CONNECTED = 1,
    CONDUIT_CONNECT_FAILED = -1,     // refused, unreachable or unknown host
    CONDUIT_CONNECT_TIMED_OUT = -2,  // no answer within the connect limit
};

extern "C" {

// Keeps the P2P server address; starts nothing. Always true.
CONDUIT_API bool CONDUIT_Initial(const char* p2pServer, unsigned int p2pPort);
// Stops every listener and closes every connection still held here.
CONDUIT_API void CONDUIT_Quit();

// Starts a connect to address:port (dotted IPv4 or host name; a host name is resolved on the
// caller's thread). Returns the handle, 0 when the connect cannot even start.
CONDUIT_API int CONDUIT_AddConnect(unsigned int reserved, const char* address,
                                   unsigned short port);
// Always 0: there is no P2P server.
CONDUIT_API int CONDUIT_AddConnectByP2P(unsigned int reserved, const char* deviceID,
                                        unsigned short port);
// True once the connect has finished: result CONDUIT_CONNECTED or negative. An unknown handle
// answers true with CONDUIT_CONNECT_FAILED so that no caller polls for ever.
CONDUIT_API bool CONDUIT_PopConnectResult(int handle, int& result);

// Reads up to length bytes. wait non-zero: waits until length bytes came, the peer closed or
// the receive limit passed; 0: takes what is there now. Returns the bytes read (0 on error).
CONDUIT_API int CONDUIT_Recv_Immediate(int socket, char* buffer, int length, signed char wait);
// Writes length bytes, waiting at most the receive limit for room. Returns the bytes written.
CONDUIT_API int CONDUIT_Send_Immediate(int socket, char* buffer, int length);

// Drops a connect that has not finished (closing its socket); a finished connection stays.
CONDUIT_API void CONDUIT_DelConnect(int handle);
// Closes the connection and forgets the handle. Unknown handles are ignored.
CONDUIT_API void CONDUIT_DestroyHNetCommunication(int handle);
// Releases a connection that will not be handed to the transport (closes it).
CONDUIT_API void CONDUIT_UnRegisterNode(int socket);
// Hands the connection's descriptor to the caller, who closes it; the handle is forgotten.
// -1 for an unknown or unconnected handle.
CONDUIT_API int CONDUIT_DetachSocket(int handle);

// Both return true exactly when they filled the address.
CONDUIT_API bool CONDUIT_GetLocalIP(int handle, sockaddr_in& address);
CONDUIT_API bool CONDUIT_GetRemoteIP(int handle, sockaddr_in& address);
// MAC address of the local interface that owns ipv4 (network byte order). An interface without
// hardware address (loopback) gives zeros and true; false when no interface owns the address
// or length is below 6.
CONDUIT_API bool CONDUIT_GetHostMAC(unsigned int ipv4, unsigned char* mac, int length);

// Listens on port (all interfaces) and calls observer->OnAcceptCreateSocket on the port's
// accept thread for every accepted connection. Listening again on a port already listened on
// keeps the existing listener and returns true. Never call CONDUIT_StopListen for a port from
// inside its own observer call.
CONDUIT_API bool CONDUIT_StartListen(unsigned short port, CListenSocketObserver* observer,
                                     unsigned int reserved, signed char reuse);
// Stops the listener and waits until its thread has left any observer call.
CONDUIT_API void CONDUIT_StopListen(unsigned short port);

// Limits, in milliseconds: the wait of a waiting receive or a send (default 3000) and of a
// connect (default 10000). 0 keeps the current value.
CONDUIT_API void CONDUIT_SetWaitLimits(unsigned int receiveMs, unsigned int connectMs);

} // extern "C"
