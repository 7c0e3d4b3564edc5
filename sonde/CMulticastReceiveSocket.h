// Receives its group's datagrams on one interface on a thread of its own and hands every
// datagram of a full record's length to the callback.
#pragma once

#include "CDGSocket.h"

#include <atomic>
#include <pthread.h>

class CMulticastSocketPair;

class CMulticastReceiveSocket : public CDGSocket
{
public:
    typedef int (*RECEIVE_CALLBACK)(void* user, char* data, int length);
    static const int RECEIVE_BUFFER_SIZE = 32000;

    CMulticastReceiveSocket();
    ~CMulticastReceiveSocket() override;

    // Stops the receive thread, then closes the socket.
    void ShutDown() override;
    int Create(tuint32 nicAddress, const char* nicName, int reuse) override;

    int AddMemberShip();
    int DropMemberShip();
    void SetCallBackAndParams(RECEIVE_CALLBACK callback, CMulticastSocketPair* user);
    // Starts the receive thread; nothing when one runs.
    void StartReceive();

private:
    static void* ReceiveThread(void* arg);
    void ReceiveLoop();
    int ChangeMemberShip(int option);

    char m_szBuffer[RECEIVE_BUFFER_SIZE];
    std::atomic<bool> m_bRun;
    pthread_t m_hThread;
    CMulticastSocketPair* m_pUser;
    RECEIVE_CALLBACK m_pCallback;
};
