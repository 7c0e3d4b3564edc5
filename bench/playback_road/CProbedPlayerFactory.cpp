/*
 * Hands out live and playback players that tell the road probe when their own video frame arrives,
 * then pass the call on to the program's player unchanged. The report comes before the base class
 * call, so the time taken leaves out the player's own work. Other play types go to the base
 * factory.
 */
#include "CProbedPlayerFactory.h"

#include "CRoadProbe.h"
#include "playback/CQlu_FileStream_Intelligent.h"
#include "CQlu_RealStreamPlay.h"

namespace {

class CProbedLivePlayer : public CQlu_RealStreamPlay
{
public:
    void StreamCapture(unsigned int stream, const char* data, unsigned long length,
                       unsigned int flag) override
    {
        // The zero test keeps a call for stream 0 from matching a player whose ID is 0.
        if (data && stream != 0 && stream == GetVideoStreamID())
            CRoadProbe::Reached(CRoadProbe::LIVE_RELAY);
        CQlu_RealStreamPlay::StreamCapture(stream, data, length, flag);
    }
};

class CProbedPlaybackPlayer : public CQlu_FileStream_Intelligent
{
public:
    void StreamCapture(unsigned int stream, const char* data, unsigned long length,
                       unsigned int flag) override
    {
        if (data && stream != 0 && stream == GetVideoStreamID())
            CRoadProbe::Reached(CRoadProbe::PLAYBACK_RELAY);
        CQlu_FileStream_Intelligent::StreamCapture(stream, data, length, flag);
    }
};

} // namespace

CSinglePlay* CProbedPlayerFactory::CreateStreamPlay(int devType, unsigned int playType)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (devType < 0 || !IsServedDeviceType(static_cast<unsigned int>(devType)))
        return nullptr;
    if (playType == PLAY_TYPE_LIVE)
        return new CProbedLivePlayer;
    if (playType == PLAY_TYPE_INTELLIGENT_PLAYBACK)
        return new CProbedPlaybackPlayer;
    return CStreamCtrlConcreteFactory::CreateStreamPlay(devType, playType);
}
