// The playback tests' fixture: one simulated recorder (kRecorder, with the build's H.264 clip)
// logged in by the device SDK, both playback stream controllers registered for its frames, the
// player manager started with the program's factory, the page stand-in listening, and logs of
// the controllers' and the player manager's events.
#pragma once

#include "playback/CStreamCtrlConcreteFactory.h"
#include "LiveTestSupport.h"
#include "PlaybackTestSupport.h"

#include "CSimDevice.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace playback_test {

// The AVI file passes ffprobe -count_frames with frames and decodes whole without an error.
void ExpectAviPlays(const QString& file);

class CPlaybackFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    static const int kChannels = 4;

    unsigned int Channel(int index) const { return kRecorder + 1 + static_cast<unsigned int>(index); }
    devsim::CSimRecordings& Recordings() { return m_sim->Recordings(); }
    // The simulator's playback opens (0x803) so far: start and end of each.
    std::vector<std::pair<unsigned long long, unsigned long long>> PlaybackStarts();
    // A super administrator is the logged-in user until the test ends.
    void LogInAdministrator();

    // The recorder lost while the client is connected: stopped as a process with SIGSTOP (its
    // connections open and silent) or killed; the transport gives a silent connection up after
    // one second here. Back continues it or starts it again on its port, and waits until the
    // client has logged in to it again.
    struct Outage {
        const char* what;
        bool killed;
    };
    static const Outage kOutages[2];
    void LoseRecorder(const Outage& outage);
    bool BringRecorderBack(const Outage& outage);

    std::unique_ptr<devsim::CSimDevice> m_sim;
    live_test::CLiveRig m_rig;
    CStreamCtrlConcreteFactory m_factory;
    live_test::CEventLog m_events;     // of the playback stream controller
    live_test::CEventLog m_syncEvents; // of the synchronised one
    live_test::CEventLog m_playerEvents;
    CFrameLog m_frames;
    std::unique_ptr<CPageStandIn> m_page;
    bool m_bLoggedIn = false;
};

} // namespace playback_test
