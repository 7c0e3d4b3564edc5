// Placeholder until the playback subsystem lands: the controller of a device-synchronised
// playback view. It does nothing yet.
#pragma once

#include "live/CDecodeFrameData.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CViewOPCtrlBase.h"

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

class CDevSynPlaybackOPCtrl : public CViewOPCtrlBase,
                              public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    class CDevSynPlaybackIterator
    {
    public:
        explicit CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl*) {}
        CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl*, int) {}
        bool HasNext() const { return false; }
        void GetNext() {}
        bool IsAttached() const { return false; }
        bool IsHasImage() const { return false; }
        bool GetPortID(int&) const { return false; }
        bool GetStreamID(unsigned int&) const { return false; }
        bool GetChannelID(unsigned int&) const { return false; }
        int GetIndex() const { return -1; }
    };

    explicit CDevSynPlaybackOPCtrl(unsigned int viewID) : CViewOPCtrlBase(viewID) {}

    int Initial(CViewElement*) override { return 0; }
    int Quit() override { return 0; }
    int Resume() override { return 0; }
    int Suspend() override { return 0; }

    CVideoDisplayWndManager* GetVideoDisplayWndManager() { return &m_DisplayWndManager; }
    bool AttachObserver(CSyncObserver<CDecodeFrameData*>*) { return true; }
    void DetachObserver(CSyncObserver<CDecodeFrameData*>*) {}
    bool IsSuccessOpenEvent(int) const { return false; }
    bool IsSuccessOpenInStream(int) const { return false; }
    bool IsStreamNormalEnd(int) const { return false; }
    bool IsSynWait(int) const { return false; }
    int GetSynSpeed() const { return 1; }
    bool ChangeSynPlayTime(const unsigned long long&) { return false; }
    bool PlayToSpecialSpeed(int, unsigned int, int) { return false; }

private:
    CVideoDisplayWndManager m_DisplayWndManager;
};
