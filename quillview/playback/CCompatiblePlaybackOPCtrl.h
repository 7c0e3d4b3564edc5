// Placeholder until the playback subsystem lands: the controller of a playback view. It does
// nothing yet: no cells, no players.
#pragma once

#include "live/CVideoDisplayWndManager.h"
#include "shell/CViewOPCtrlBase.h"

class CCompatiblePlaybackOPCtrl : public CViewOPCtrlBase
{
public:
    // The cells with players, or the one cell given.
    class CPlaybackIterator
    {
    public:
        explicit CPlaybackIterator(CCompatiblePlaybackOPCtrl*) {}
        CPlaybackIterator(CCompatiblePlaybackOPCtrl*, int) {}
        bool HasNext() const { return false; }
        void GetNext() {}
        bool IsAttached() const { return false; }
        bool IsHasImage() const { return false; }
        bool GetPortID(int&) const { return false; }
        bool GetChannelID(unsigned int&) const { return false; }
        bool GetEventMask(unsigned int&) const { return false; }
        int GetIndex() const { return -1; }
    };

    explicit CCompatiblePlaybackOPCtrl(unsigned int viewID) : CViewOPCtrlBase(viewID) {}

    int Initial(CViewElement*) override { return 0; }
    int Quit() override { return 0; }
    int Resume() override { return 0; }
    int Suspend() override { return 0; }

    CVideoDisplayWndManager* GetVideoDisplayWndManager() { return &m_DisplayWndManager; }
    bool IsSuccessOpenEvent(int) const { return false; }
    bool IsSuccessOpenInStream(int) const { return false; }
    bool IsStreamNormalEnd(int) const { return false; }
    bool IsSynWait(int) const { return false; }
    bool IsSynPlay() const { return false; }
    int GetSynSpeed() const { return 1; }
    bool ChangeSynPlayTime(const unsigned long long&) { return false; }
    bool OpenRepeatStream(unsigned int, unsigned long long, unsigned long long, int, unsigned int)
    {
        return false;
    }
    bool PlayToSpecialSpeed(int, int) { return false; }

private:
    CVideoDisplayWndManager m_DisplayWndManager;
};
