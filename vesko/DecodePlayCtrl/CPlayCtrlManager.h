// Maps ports to play controllers, owns the play clock (running exactly while a controller
// exists) and the synchronised group managers, and forwards pause, speed and step requests.
//
// Locks, outermost first: the clock lock (start and stop of the clock), the map lock (held
// while a controller's PushFrame, Pause ... run), a controller's queue lock. The clock thread
// takes the independent-controller manager's lock and the group managers' locks, never the
// clock or map lock, so stopping the clock under the clock lock cannot wait for itself.
#pragma once

#include "CAsyncPlayManager.h"
#include "CLock.h"
#include "CPrecisionClock.h"
#include "CSyncPlayManager.h"
#include "CSyncStartPlayManager.h"
#include "Vesko.h"

#include <map>

class CAudioOutput;
class CDecodeFrame;
class CPlayCtrlBase;
class CVideoOutput;

class CPlayCtrlManager : public CPrecisionClock
{
public:
    static constexpr unsigned DEFAULT_PERIOD = 8000; // microseconds

    CPlayCtrlManager(CVideoOutput& video, CAudioOutput& audio,
                     unsigned periodMicroseconds = DEFAULT_PERIOD, bool clockThread = true);
    ~CPlayCtrlManager() override;

    bool Initial();
    // Stops the clock and deletes every controller and group.
    void Quit();

    bool OpenPlayCtrl(int port, unsigned mode);
    bool ClosePlayCtrl(int port);

    // A port with a controller answers itself; any other handle is tried as a lock-step
    // group, then as a start-together group.
    bool PlayCtrlPause(int handle);
    bool PlayCtrlFast(int handle);
    bool PlayCtrlSlow(int handle);
    bool PlayCtrlNext(int handle);

    // Decode threads: true when the controller took the frame (and its own reference).
    bool PushDecodeFrame(int port, CDecodeFrame* frame);
    bool OnDecodeBufFull(int port);
    // True when the port's controller has played and now holds fewer frames than it needs to
    // play on (a realtime one: fewer than its start threshold).
    bool IsRunningDry(int port);
    // The port's stream ended: false unless its controller is a realtime one.
    bool ResetPlayCtrl(int port);
    bool AdjustDISFrameNum(int port, unsigned n);
    bool SetDisplayCBFun(int port, VESKO_DISPLAY_CALLBACK fn, void* user);
    bool SetFileEndCBFun(int port, VESKO_FILE_END_CALLBACK fn, void* user);

    bool CreateSyncPlay(int handle);
    bool DestroySyncPlay(int handle);
    bool OpenSyncCtrl(int port, unsigned mode, int handle);
    bool CreateSyncStartPlay(int handle);
    bool DestroySyncStartPlay(int handle);
    bool OpenSyncStartCtrl(int port, unsigned mode, int handle);

    // Clock thread: one tick for every controller and group.
    void OnTimer(unsigned id, unsigned period) override;
    // Clock thread: one wake-up after count periods. Realtime controllers count every period
    // (live video stays at real time however long the drawing took); file controllers and
    // groups advance one period per wake-up.
    void OnTicks(unsigned id, unsigned period, unsigned count) override;

    // The port's controller, or null; it lives until ClosePlayCtrl of the port.
    CPlayCtrlBase* GetPlayCtrl(int port);
    CSyncPlayManager& GetSyncPlayManager() { return m_syncPlay; }
    CSyncStartPlayManager& GetSyncStartPlayManager() { return m_syncStartPlay; }

private:
    bool AddPlayCtrl(int port, CPlayCtrlBase* ctrl);
    CPlayCtrlBase* DelPlayCtrl(int port);
    bool OpenGroupCtrl(int port, unsigned mode, int handle, CSyncGroupManager& groups);
    // Runs the request on the port's controller; false (and handled false) without one.
    template <typename Request>
    bool OnPortCtrl(int port, bool& handled, Request request);
    // A play request on a port's controller, else on a lock-step, else a start-together group.
    bool PlayRequest(int handle, bool (CPlayCtrlBase::*portRequest)(),
                     bool (CSyncPlayManager::*lockStepRequest)(int),
                     bool (CSyncStartPlayManager::*startTogetherRequest)(int));

    CVideoOutput& m_video;
    CAudioOutput& m_audio;
    CLock m_clockLock;
    CLock m_lock;
    std::map<int, CPlayCtrlBase*> m_ctrls;
    CAsyncPlayManager m_asyncPlay;
    CSyncPlayManager m_syncPlay;
    CSyncStartPlayManager m_syncStartPlay;
};
