// What the playback tests and the playback road benchmark share: a stand-in for what the
// playback pages do with the controllers' events (answers handled on the user-interface thread,
// displayed frames acknowledged, ends of streams marked), a recorder of relayed frames, frames
// made to order, and running the event loop while waiting.
#pragma once

#include "CStreamCaptureObserver.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CCompatiblePlaybackOPCtrl;

namespace playback_test {

// 2021-03-04 00:00:00 UTC; the tests run in UTC unless they set a zone themselves.
const unsigned long long kDay = 1614816000ULL;
const unsigned int kRecorder = 1000; // channels 1001 ...

// Runs the event loop until the condition holds (bounded only against hanging).
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(30));
void Pump(int ms = 0);

// A stream frame of the given channel and time (Unix seconds plus 40 ms pictures), as the
// simulator builds them: stream header, frame header, 12-byte extension, a few bytes.
std::vector<char> MakeFrame(unsigned int channel, unsigned long long seconds, int picture = 0,
                            unsigned int sendIndex = 0);

// A super administrator (user id 7) becomes the logged-in user: the rights checked per channel
// (playback, backup) pass. LogOutAdministrator undoes it.
void LogInAdministrator();
void LogOutAdministrator();

// The process's time zone for the life of the object.
class CZone
{
public:
    explicit CZone(const char* zone);
    ~CZone();
    CZone(const CZone&) = delete;
    CZone& operator=(const CZone&) = delete;

private:
    std::string m_old;
    bool m_hadOld = false;
};

// The relayed frames a frame receiver saw.
class CFrameLog : public CStreamCaptureObserver
{
public:
    struct Frame {
        unsigned int stream;
        bool end;
        unsigned int channel;
        unsigned long long seconds; // frame time, Unix seconds
        unsigned int flag;
    };
    void StreamCapture(unsigned int stream, const char* data, unsigned long length,
                       unsigned int flag) override;
    std::vector<Frame> Frames();
    std::vector<Frame> Of(unsigned int stream);
    size_t Count(unsigned int stream);
    bool Ended(unsigned int stream);
    void Clear();

private:
    std::mutex m_mutex;
    std::vector<Frame> m_frames;
};

// What the playback pages do with the controllers (they come with the next widgets): 788 →
// DeviceEventDataReach and 772 → the stream marked successful, on the user-interface thread;
// the players' displayed frame indexes acknowledged to the device; a player's end (776 with
// 0xD01) marked on the view controller given: a normal end, or with a reason the stream lost.
class CPageStandIn : public QObject, public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    CPageStandIn();
    ~CPageStandIn() override;
    void SetViewCtrl(CCompatiblePlaybackOPCtrl* ctrl) { m_pCtrl = ctrl; }
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    int Acknowledged() const { return m_iAcknowledged; }

private:
    CCompatiblePlaybackOPCtrl* m_pCtrl = nullptr;
    int m_iAcknowledged = 0;
};

} // namespace playback_test
