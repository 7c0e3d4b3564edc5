// The operation controller of a playback view: it owns the view's grid of video windows and,
// for every window in use, the record search, the playback stream and the player that show one
// channel's recordings there. The playback page, its control bar, time scale and video pane call
// it to search, open, play, pause, change speed, step, zoom, snapshot, switch the sound and
// close; it calls the playback stream controller for streams, the player manager for players
// and the audio device manager for the speaker. It sends no events of its own.
//
// In the synchronous mode all windows are kept at the same recorded moment: a window that runs
// ahead of the slowest one waits, paused with the language's waiting text (IDCS_SYN_WAITING)
// over its video, until the others catch up (CheckSynPlayback, every 1000 ms from the page;
// UpdateSynPlaybackInfo for every frame shown), and play, pause, step and repositioning act on all windows together.
//
// User-interface thread only. The window lock (recursive) is held around each record lookup
// together with the stream controller and player manager calls made for it: window lock, then
// the stream controller's locks, then the player manager's lock.
//
// A window argument of -1 means the grid's selected window; with none selected the operation
// answers false.
#pragma once

#include "CPlaybackLogHooks.h"
#include "live/CDecodeFrameData.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "shell/CViewOPCtrlBase.h"

#include "CLock.h"
#include "Observer.h"
#include "Vesko.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

class CAppPlaybackStreamCtrl;
class CAudioDeviceManager;
class CPlayerManager;
class CVideoDisplayWndManager;
class QWidget;

class CCompatiblePlaybackOPCtrl : public CViewOPCtrlBase
{
public:
    // The view part that holds the video grid.
    static constexpr unsigned int VIDEO_AREA_ELEMENT = 8198;
    static constexpr int MAX_WINDOWS = 25;
    // Synchronous states of a window.
    enum {
        SYN_READY = 200,
        SYN_RUN = 201,
        SYN_WAIT = 202,
        SYN_PAUSE = 203,
        SYN_END = 204,
    };

    struct PlayBackInfo {
        int port = 0; // player id, 0 when no player
        tuint32 dwStreamID = 0;
        tuint32 dwChannel = 0;
        tuint32 dwEventStreamID = 0;
        tuint32 dwTypeMask = 0;
        tuint64 ullStart = 0;
        tuint64 ullEnd = 0;
        int nSynState = SYN_READY;
        tuint64 ullCurFrameTime = 0;
        // Why the window's stream was lost (its end code, or the device's refusal); 0 while it
        // is not. Play opens it again at the window's time.
        tuint32 dwLostReason = 0;
    };

    // The windows in use (a snapshot of the records, in window order), or one window.
    class CPlaybackIterator
    {
    public:
        explicit CPlaybackIterator(CCompatiblePlaybackOPCtrl* ctrl);
        CPlaybackIterator(CCompatiblePlaybackOPCtrl* ctrl, int window);

        bool HasNext() const { return m_nNext < m_Records.size(); }
        void GetNext() { m_nCurrent = m_nNext++; }
        int GetIndex() const { return Current().first; }
        bool IsAttached() const { return Current().second.dwEventStreamID != 0; }
        bool IsHasImage() const { return Current().second.port > 0 && Current().second.dwStreamID; }
        bool GetChannelID(unsigned int& channel) const;
        bool GetStreamID(unsigned int& stream) const;
        bool GetPortID(int& port) const;
        bool GetEventMask(unsigned int& mask) const;
        bool IsAudioOpend() const { return Current().first == m_nAudioWindow; }
        // The window of the first record with the stream, -1 when none.
        int GetIndexByStreamID(const unsigned int& stream) const;

    private:
        const std::pair<int, PlayBackInfo>& Current() const { return m_Records[m_nCurrent]; }

        std::vector<std::pair<int, PlayBackInfo>> m_Records;
        size_t m_nNext = 0;
        size_t m_nCurrent = 0;
        int m_nAudioWindow;
    };

    // log: where the operation-log records go (not owned); null: the hooks set with SetLogHooks.
    explicit CCompatiblePlaybackOPCtrl(unsigned int viewID, CPlaybackLogHooks* log = nullptr);
    // The operation log of every view controller made without hooks of its own (the application
    // log, set by the main window; none until then).
    static void SetLogHooks(CPlaybackLogHooks* hooks);
    // The hooks set with SetLogHooks, or hooks that write nothing.
    static CPlaybackLogHooks* LogHooks();
    ~CCompatiblePlaybackOPCtrl() override;
    CCompatiblePlaybackOPCtrl(const CCompatiblePlaybackOPCtrl&) = delete;
    CCompatiblePlaybackOPCtrl& operator=(const CCompatiblePlaybackOPCtrl&) = delete;

    // Takes the view's video area (element 8198) and its window's decoded-frame face.
    int Initial(CViewElement* element) override;
    // The grid in a video area, without a view; frames: given to every player (may be null).
    bool InitialGrid(QWidget* videoArea, CSyncObserver<CDecodeFrameData*>* frames);
    // Closes every window and quits the grid.
    int Quit() override;
    // 4 windows, window 0 selected.
    int LoadInfo() override;
    int SaveInfo() override { return 0; }
    int Resume() override { return 0; }
    int Suspend() override { return 0; }
    virtual bool Activate(bool) { return false; }

    CVideoDisplayWndManager* GetVideoDisplayWndManager() const { return m_pVideoDisplayWndManager; }
    void SetDivideMode(int count);

    // Event observers: this controller sends none.
    void AddObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>*) {}
    void DeleteObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>*) {}
    void ClearAllOberver() {}
    void NotifyObserver(MV_INTERACTION_DEF::event_notify_param) {}

    // A record search for the window, nothing shown until Play.
    bool FindRecEventInfo(tuint32 channel, tuint64 start, tuint64 end, tuint32 typeMask,
                          int window);
    // A search and a playback stream at once.
    bool OpenRecStream(tuint32 channel, tuint64 start, tuint64 end, int window, tuint32 typeMask,
                       tuint32 dataSource);
    // The window's stream again from another time over the same search.
    bool OpenRepeatStream(tuint32 channel, tuint64 start, tuint64 end, int window,
                          tuint32 typeMask);
    // Opens the window's stream at time (the searched span's start when outside it), or resumes
    // it when it has one; a lost stream is opened again at the window's last shown picture
    // (time when it showed none).
    bool Play(tuint64 time, int window);

    bool Pause(int window);
    bool Stop();
    bool Fast(int window);
    bool Slow(int window);
    bool OneByOneForward(int window);
    bool RefreshPlay(int window);
    // Steps the window's player until its rate is speed (±1, 2, 4, 8, 16, 32).
    bool PlayToSpecialSpeed(int window, int speed);
    bool GetCurPlaySpeed(int& rate);
    bool ZoomOut(int window);
    bool ZoomReset(int window);
    bool ZoomMove(int window, int dx, int dy);
    bool IsZoomOut(int window);
    bool ConvertToBMPFile(int window, const unsigned char* data, int length,
                          tagBITMAPINFOHEADER header, QString path);
    // Decoded-frame observers of a window's player; the stream id, 0 without a player.
    tuint32 AddObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);
    void DeleteObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);

    // Only key frames are never asked for from this view: both answer false.
    bool OpenKeyFrameStream(int window);
    bool ResetKeyFrameStream(int window);

    virtual bool IsAudioOpened(int window);
    virtual bool OpenAudio(int window);
    virtual void CloseAudio(int window);
    virtual void CloseCurAudio() {}

    virtual bool CloseCurStream();
    virtual bool CloseStream(int window);
    virtual void CloseAllStream();
    virtual void CloseStreamsByChannelNode(tuint32 node);
    virtual void CloseDownloadByChannelNode(tuint32) {}

    bool IsSuccessOpenEvent(int window);
    bool IsSuccessOpenInStream(int window);
    bool IsStreamNormalEnd(int window);
    // The player reported the end of the window's stream.
    void NotifyStreamNormalEnd(int window);
    // The window's stream ended for a reason (the connection to the device lost) or was
    // refused: the window shows why, holds no synchronous window back, and Play opens the
    // stream again at the window's time.
    void NotifyStreamLost(int window, tuint32 reason);
    bool IsStreamLost(int window);
    tuint32 GetStreamIDByIndex(int window);
    tuint32 GetEventIDByIndex(int window);
    tuint32 GetChannelIDByIndex(int window);
    int GetIndexByStreamID(tuint32 stream);
    bool IsExistPlayPort(int port);
    int GetAudioWindow() const { return m_nAudioWindow; }

    // Synchronous mode.
    void UpdateSynPlaybackInfo(int window, tuint64 frameTime);
    void CheckSynPlayback();
    void SwitchSynPlayback(bool on);
    bool ChangeSynPlayTime(const tuint64& time);
    void SynPause();
    bool SynPlay();
    void SynOneByOneForward();
    bool SynFast();
    bool SynSlow();
    bool IsSynWait(int window);
    bool IsSynPlay() const { return m_bSynPlayback; }
    int GetSynSpeed() const { return m_nSynRate; }
    // The window's synchronous state; 0 without a record.
    int GetSynState(int window);

private:
    // The window an argument means; -1 when none.
    int Resolve(int window) const;
    // Window lock held for the helpers below.
    PlayBackInfo* Record(int window);
    // Gives the window a player on the main stream and starts the stream; false when no
    // player could be made.
    bool GivePlayer(int window, PlayBackInfo* info);
    // Sound off, player stopped, detached and destroyed.
    void ReleasePlayer(int window, PlayBackInfo* info);
    void SwitchSoundOff(PlayBackInfo* info);
    void SetStateText(const PlayBackInfo* info, const QString& text);
    // Steps the window's player one speed faster or slower.
    bool StepSpeed(int window, bool faster);
    // Every running window one step; the synchronous rate follows the first that took it.
    bool SynStep(bool faster);
    int DeviceTypeOf(tuint32 channel);
    CPlaybackLogHooks* Log();

    CVideoDisplayWndManager* m_pVideoDisplayWndManager;
    CAppPlaybackStreamCtrl* m_pStreamCtrl;
    CPlayerManager* m_pPlayerManager;
    CAudioDeviceManager* m_pAudioDeviceManager;
    int m_nAudioWindow;
    std::map<int, PlayBackInfo*> m_PlayBackInfoMap;
    CLock m_WindowLock;
    CSyncObserver<CDecodeFrameData*>* m_pDecodeObserver;
    bool m_bSynPlayback;
    tuint64 m_ullCurFrameTime;
    int m_nCurRate;
    int m_nSynRate;
    CPlaybackLogHooks* m_pLog;
};
