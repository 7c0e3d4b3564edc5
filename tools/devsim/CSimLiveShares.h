// Live video goes out once per connection, channel and stream type, as from a recorder that
// encodes each stream once: a further open of the same stream on the same connection joins the
// one that runs (seeing it from wherever it is, mostly between two key frames), and the stream
// stops with the close of its last opener. The client tells its openers apart by channel and
// stream type, so two copies of one stream would reach each of them interleaved.
//
// The table of who joined which running stream, by task GUID (16 bytes as a string). Not
// locked: the device keeps it under its task lock.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace devsim {

class CSimSession;

class CSimLiveShares
{
public:
    // The task GUID of the stream of that channel and type that runs on the session, or empty.
    std::string Running(const CSimSession* session, uint32_t channel, uint8_t type) const;
    // A stream started under its opener's task GUID.
    void Started(const CSimSession* session, uint32_t channel, uint8_t type,
                 const std::string& task);
    // Another opener joined the running stream.
    void Join(const std::string& running, const std::string& opener);
    // An opener closed. False when it opened no shared stream (stop it as it is); otherwise
    // stop receives the running task to stop, or stays empty while other openers remain.
    bool Leave(const std::string& opener, std::string& stop);
    // Everyone who opened the running stream (the task alone when it is not in the table).
    std::vector<std::string> Openers(const std::string& running) const;
    // The running task that the opener's stream is (the opener itself when not in the table).
    std::string RunningOf(const std::string& opener) const;
    // The stream ended: its openers are forgotten.
    void Forget(const std::string& running);
    void ForgetSession(const CSimSession* session);

private:
    struct Share {
        const CSimSession* session;
        uint32_t channel;
        uint8_t type;
        std::set<std::string> openers;
    };
    std::map<std::string, Share> m_Shares;          // by running task
    std::map<std::string, std::string> m_RunningOf; // opener to running task
};

} // namespace devsim
