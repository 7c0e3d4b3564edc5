// The device as playback data source (code 0xC02): record searches, playback and download
// streams through the device SDK, and the SDK's answers, which it reports as playback events
// through the observable it was given (the playback stream controller's):
//   772 / 773  a playback stream accepted / refused (task id, node id, 0xC02, error code)
//   778 / 779  the same for a download stream
//   788        a record search answered, with or without records (task id, node id)
// The answer to a search also stores its result document and its stretches, cut to the
// searched day.
//
// Threads: requests on the user-interface thread or, during a segment switch, on the SDK's
// playback data thread; answers (OnWaitForResult) on SDK threads, where the events go out.
#pragma once

#include "CLockedObservable.h"
#include "CPB_StreamCtrlBase.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "CWaitObserver.h"

class CPB_DeviceStreamCtrl : public CPB_StreamCtrlBase, public CWaitObserver
{
public:
    enum : tuint32 {
        DATA_SOURCE_DEVICE = 0xC02,
        EVENT_PLAYBACK_OPENED = 772,
        EVENT_PLAYBACK_REFUSED = 773,
        EVENT_BACKUP_OPENED = 778,
        EVENT_BACKUP_REFUSED = 779,
        EVENT_SEARCH_ANSWERED = 788,
    };

    // events: where the answers are reported (not owned; outlives this controller).
    explicit CPB_DeviceStreamCtrl(CLockedObservable<MV_INTERACTION_DEF::event_notify_param>* events);

    tuint32 CreateFileStream(tuint32 channel, tuint64 start, tuint64 end,
                             tuint32 typeMask) override;
    tuint32 CreateFindRecEventInfo(tuint32 channel, tuint64 start, tuint64 end,
                                   tuint32 typeMask) override;
    tuint32 BackupStreamStart(tuint32 channel, tuint64 start, tuint64 end,
                              tuint32 typeMask) override;
    bool BackupStreamStop(tuint32 id, bool flag) override;
    bool OpenKeyFrameStream(tuint32 id) override;
    bool CloseKeyFrameStream(tuint32 id) override;
    bool ExecuteTask(tuint32 id) override;
    void DestroyStream(tuint32 id) override;
    // A playback's, or a download's held while its writer catches up.
    void Pause(tuint32 id) override;
    void Resume(tuint32 id) override;

    void OnWaitForResult(unsigned int taskId, unsigned int nodeId, signed char ok,
                         CBufferData* reply, void* user) override;

private:
    // The record's kind when the id has one, else 0 (task lock taken).
    tuint32 TypeOf(tuint32 id);
    void Notify(tuint32 code, tuint32 first, tuint32 second, tuint32 third, tuint32 fourth);

    CLockedObservable<MV_INTERACTION_DEF::event_notify_param>* m_pEvents;
};
