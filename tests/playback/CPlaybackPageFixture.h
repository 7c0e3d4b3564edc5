// The playback page over the playback fixture's recorder: the page shown as a window of its
// own, its view controller over the page's video pane and the day of the recordings chosen.
#pragma once

#include "CPlaybackFixture.h"
#include "live/CDecodeFrameData.h"

#include "Observer.h"

#include <memory>

class CCompatiblePlaybackOPCtrl;
class PlaybackVideo;
class PlaybackViewTopWnd;

namespace playback_test {

class CPlaybackPageFixture : public CPlaybackFixture
{
protected:
    static constexpr unsigned int kViewID = 2002;

    ~CPlaybackPageFixture() override;
    void SetUp() override;
    void TearDown() override;
    PlaybackVideo* Pane() const;
    // The player's port of the window; 0 without one.
    int Port(int window);
    // Opens the window's channel for the day and waits until its player plays.
    bool OpenPlaying(int window);
    // What the view controller hands the windows' decoded pictures to; none by default.
    virtual CSyncObserver<CDecodeFrameData*>* DecodedFrames() { return nullptr; }

    std::unique_ptr<PlaybackViewTopWnd> m_pPage;
    std::unique_ptr<CCompatiblePlaybackOPCtrl> m_pCtrl;
};

} // namespace playback_test
