// One connection of the socket library: a non-blocking descriptor, closed when the last holder
// lets go, so that a read on one thread never meets a descriptor number reused by another.
#pragma once

#include <chrono>
#include <netinet/in.h>

class CConduitSocket
{
public:
    enum State {
        STATE_CONNECTING,
        STATE_CONNECTED,
        STATE_FAILED,
    };

    // Takes ownership of fd (already non-blocking).
    CConduitSocket(int fd, State state);
    ~CConduitSocket();
    CConduitSocket(const CConduitSocket&) = delete;
    CConduitSocket& operator=(const CConduitSocket&) = delete;

    int GetFd() const { return m_fd; }
    State GetState() const { return m_state; }
    int GetResult() const { return m_result; }

    // Advances a connect: checks the socket without waiting and ends it with a time-out once
    // connectLimit has passed since construction. Returns true once finished.
    bool PollConnect(std::chrono::milliseconds connectLimit);

    int Receive(char* buffer, int length, bool wait, std::chrono::milliseconds limit);
    int Send(const char* buffer, int length, std::chrono::milliseconds limit);

    bool GetLocal(sockaddr_in& address) const;
    bool GetPeer(sockaddr_in& address) const;

    // Wakes any thread blocked on the socket; the descriptor stays open until destruction.
    void Shutdown();
    // Gives the descriptor away; destruction then closes nothing.
    int Release();

private:
    int m_fd;
    State m_state;
    int m_result;
    std::chrono::steady_clock::time_point m_started;
};
