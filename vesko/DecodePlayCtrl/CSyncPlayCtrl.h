// A member of a synchronised group: a file-mode queue without a clock of its own, played by its
// group on each tick. Pause, speed and queue depth belong to the group.
#pragma once

#include "BaseTypes.h"
#include "CPlayCtrlBase.h"

class CSyncPlayCtrl : public CPlayCtrlBase
{
public:
    static constexpr unsigned QUEUE_LIMIT = 6;

    // Called once, on a decode thread, after the first picture was queued and shown.
    typedef void (*FIRST_PICTURE_CALLBACK)(int handle, void* manager);
    // Called when a step plays a picture, with the picture's display time.
    typedef void (*STEP_CALLBACK)(int handle, const _file_time& time, void* manager);

    CSyncPlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port,
                  FIRST_PICTURE_CALLBACK firstPicture, STEP_CALLBACK step, void* manager);

    void OnTimer(unsigned) override {}
    bool PushFrame(CDecodeFrame* frame) override;
    bool Next() override;

    // Plays every frame due at the group time now; wait receives the distance (100-ns units)
    // to the next queued picture when one waits, else keeps its value.
    void OnSyncTimer(const _file_time& now, unsigned long long& wait);
    CDecodeFrame* GetPlayFrame(const _file_time& now, unsigned long long& wait);
    // Display time of the first picture queued; false when none is.
    bool GetFirstFrameTime(_file_time& time);
    // The latest picture time ever queued; false while the queue is empty.
    bool GetLastFrameTime(_file_time& time);

    bool SetSyncPlayHandle(int handle);
    int GetSyncPlayHandle();

protected:
    void OnStepPicture(CDecodeFrame* frame) override;

private:
    FIRST_PICTURE_CALLBACK m_pfnFirstPicture;
    STEP_CALLBACK m_pfnStep;
    void* m_pManager;
    int m_iSyncHandle;
    tuint64 m_ullLastPictureTime;
};
