// The operation controller of a synchronised playback view: a grid of up to 25 windows, each
// showing the recordings of one channel. Per window it keeps a record search, a playback stream
// and a player. All windows that show channels of one multi-channel-capable device (the
// maker's DVR and mobile DVR) share one multi-channel stream: whenever that set of windows
// changes, the device's stream is stopped, one stream with the new set of channels is
// requested and the players of all those windows are made again on it.
//
// It also runs the windows as one: the page's once-a-second pacing check holds back every
// stream that runs ahead of the slowest one (paused, "waiting" over its video) until the
// slowest reaches the same second, and pause, play, single step and speed act on all windows,
// per start-together group where the players have one.
//
// Events to its observers (first parameter the window): 774 a window's player and record were
// destroyed (and again at the end of CloseStream), 520 a window's sound on, 521 its sound off.
//
// The page's thread only. The window lock (recursive) guards the records and the audio window
// and is held across the calls into the stream controller and the player manager made for
// them. Iterators copy the records under the lock and are used on the same thread.
#pragma once

#include "CPlaybackLogHooks.h"
#include "live/CDecodeFrameData.h"
#include "shell/CViewOPCtrlBase.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "BaseTypes.h"
#include "CLock.h"
#include "Observer.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

class CAppDevSynPlaybackStreamCtrl;
class CAudioDeviceManager;
class CPlayerManager;
class CVideoDisplayWndManager;
class QWidget;

class CDevSynPlaybackOPCtrl : public CViewOPCtrlBase,
                              public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    // The view element the grid lives in (the video pane's display frame).
    static constexpr unsigned int DISPLAY_FRAME_ELEMENT = 57350;
    static constexpr int MAX_WINDOWS = 25;
    enum : tuint32 {
        STATE_OPENED = 200,
        STATE_PLAYING = 201,
        STATE_WAITING = 202,
        STATE_PAUSED = 203,
        STATE_ENDED = 204,
    };
    enum : tuint32 {
        EVENT_AUDIO_ON = 520,
        EVENT_AUDIO_OFF = 521,
        EVENT_WINDOW_CLOSED = 774,
        // Sent when a stream or search was refused while windows were being opened again:
        // (0, node, REFUSED): the page tells the operator; the windows stay closed.
        EVENT_REQUEST_REFUSED = 773,
    };
    static const tuint32 REFUSED = 0x20000002;

    struct PlayBackInfo {
        int nPort = -1; // player id, -1 while the window only has a search
        tuint32 dwStreamID = 0;
        tuint32 dwChannel = 0;
        tuint32 dwEventStreamID = 0;
        tuint32 dwTypeMask = 0;
        tuint64 ullStart = 0;
        tuint64 ullEnd = 0;
        tuint32 dwState = STATE_OPENED;
        tuint64 ullCurTime = 0;
        // Why the window's stream was lost (its end code, or the device's refusal); 0 while it
        // is not. SynPlay opens it again at the window's time.
        tuint32 dwLostReason = 0;
    };

    // A window about to be made again on a new stream.
    struct PlayBackHelper {
        tuint32 dwChannel = 0;
        int nIndex = -1;
        tuint32 dwEventStreamID = 0;
        tuint64 ullStart = 0;
        tuint64 ullEnd = 0;
    };

    // The windows in use (a copy of the records taken at construction), or one window.
    class CDevSynPlaybackIterator
    {
    public:
        explicit CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* ctrl);
        CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* ctrl, int index);
        virtual ~CDevSynPlaybackIterator() {}

        bool HasNext() const { return m_nNext < m_Records.size(); }
        void GetNext() { m_nCurrent = m_nNext++; }
        int GetIndex() const { return Current().first; }
        bool IsAttached() const { return Current().second.dwEventStreamID != 0; }
        bool IsHasImage() const { return Current().second.nPort > 0 && Current().second.dwStreamID; }
        bool GetChannelID(unsigned int& channel) const;
        bool GetStreamID(unsigned int& stream) const;
        bool GetPortID(int& port) const;
        virtual bool IsAudioOpend() const { return Current().first == m_nAudioWindow; }

    private:
        const std::pair<int, PlayBackInfo>& Current() const { return m_Records[m_nCurrent]; }

        std::vector<std::pair<int, PlayBackInfo>> m_Records;
        size_t m_nNext = 0;
        size_t m_nCurrent = 0;
        int m_nAudioWindow;
    };

    // log: where the operation-log records go (not owned); null: the application's hooks.
    explicit CDevSynPlaybackOPCtrl(unsigned int viewID, CPlaybackLogHooks* log = nullptr);
    ~CDevSynPlaybackOPCtrl() override;
    CDevSynPlaybackOPCtrl(const CDevSynPlaybackOPCtrl&) = delete;
    CDevSynPlaybackOPCtrl& operator=(const CDevSynPlaybackOPCtrl&) = delete;

    // Makes the grid in the view's display frame (element 57350).
    int Initial(CViewElement* element) override;
    // The grid in a widget, without a view (tests, benches).
    bool InitialGrid(QWidget* parent);
    int Quit() override;
    // 16 windows, window 0 selected.
    int LoadInfo() override;
    int SaveInfo() override { return 0; }
    int Resume() override { return 0; }
    int Suspend() override { return 0; }
    virtual int Activate(signed char) { return 0; }

    CVideoDisplayWndManager* GetVideoDisplayWndManager() const { return m_pVideoDisplayWndManager; }
    void SetDivideMode(int count);

    // ---- opening, searching, closing (times in seconds since 1970)
    bool OpenRecStream(int nIndex, tuint32 channel, tuint64 start, tuint64 end, tuint32 mask);
    bool FindRecEventInfo(int nIndex, tuint32 channel, tuint64 start, tuint64 end, tuint32 mask);
    // -1: the selected window.
    bool Play(tuint64 time, int nIndex);
    bool OpenRepeatStream(int nIndex, tuint64 time);
    virtual bool CloseCurStream();
    virtual bool CloseStream(int nIndex);
    virtual void CloseAllStream();
    virtual void CloseStreamsByChannelNode(tuint32 channel);
    bool IsChannelHasOpen(tuint32 channel, int& nIndex);

    // ---- per window
    virtual bool IsAudioOpened(int nIndex);
    virtual bool OpenAudio(int nIndex);
    virtual void CloseAudio(int nIndex);
    virtual void CloseCurAudio();
    int GetAudioWindow() const { return m_nAudioWindow; }
    bool ZoomOut(int nIndex);
    bool ZoomReset(int nIndex);
    bool ZoomMove(int nIndex, int x, int y);
    bool IsZoomOut(int nIndex);
    tuint32 AddSnapObserver(int nIndex, CSyncObserver<CDecodeFrameData*>* observer);
    void DelSnapObserver(int nIndex, CSyncObserver<CDecodeFrameData*>* observer);
    bool AttachObserver(CSyncObserver<CDecodeFrameData*>* observer);
    void DetachObserver(CSyncObserver<CDecodeFrameData*>* observer);
    bool RefreshPlay(int nIndex);
    tuint32 GetStreamIDByIndex(int nIndex);
    tuint32 GetChannelIDByIndex(int nIndex);
    int GetIndexByStreamIDAndCh(tuint32 stream, tuint32 channel);
    void GetIndexSeriesByStreamIDAndDev(tuint32 stream, tuint32 device, std::vector<int>& indexes);
    bool IsExistPlayPort(int port);
    bool IsSuccessOpenEvent(int nIndex);
    bool IsSuccessOpenInStream(int nIndex);
    bool IsStreamNormalEnd(int nIndex);
    // The first window, in window order, whose player shows pictures; -1 for none.
    int FirstWindowWithImage();
    // A copy of the window's record; false without one.
    bool GetPlayBackInfo(int nIndex, PlayBackInfo& out);

    // ---- pacing and play control
    void UpdateSynPlaybackInfo(int nIndex, tuint64 frameTime);
    bool NotifyStreamNormalEnd(int nIndex);
    // The window's stream ended for a reason (the connection to the device lost) or was
    // refused: the window shows why and holds nobody back (ended), and SynPlay opens its
    // stream again at the window's time.
    void NotifyStreamLost(int nIndex, tuint32 reason);
    bool IsStreamLost(int nIndex);
    bool IsSynWait(int nIndex);
    bool HasValidVideoStream();
    tuint64 GetCurrentSynTime();
    void CheckSynPlayback();
    bool SynPause();
    // Resumes the windows the user paused and opens every lost stream again.
    bool SynPlay();
    bool SynOneByOneForward();
    bool Stop();
    // lPort: a player or a start-together group. Steps the rate until it is speed; stops when
    // a step changes nothing.
    bool PlayToSpecialSpeed(int lPort, tuint32 dwStreamID, int speed);
    bool Fast(int lPort, tuint32 dwStreamID);
    bool Slow(int& lPort, tuint32 dwStreamID);
    bool Resume(int lPort, tuint32 dwStreamID);
    bool ChangeSynPlayTime(const tuint64& time);
    int GetSynSpeed() const { return m_nCurSpeed; }

private:
    PlayBackInfo* Record(int nIndex);
    bool CreateSinglePlayStream(int nIndex, tuint32 stream, tuint32 search, tuint32 channel,
                                tuint64 start, tuint64 end, tuint32 mask);
    bool DestroySinglePlayStream(int nIndex);
    // A new player for the window on the stream (group joined, observer, attach, item data,
    // play); -1 when the factory has none for the device.
    int MakePlayer(int nIndex, tuint32 stream, tuint32 channel);
    void ReleasePlayer(PlayBackInfo* info);
    bool OpenSingleRepeatStream(int nIndex, tuint64 time);
    // Windows of the device with a stream and a player, other than nIndex, ascending.
    std::vector<int> Partners(int nIndex, tuint32 device);
    // A new multi-channel stream for the entries from start to end, their players made on it
    // and the stream run. Refused: the entries' searches are deleted and the page told.
    bool Regroup(const std::vector<PlayBackHelper>& entries, tuint64 start, tuint64 end,
                 tuint32 mask);
    void Refused(tuint32 node);
    bool AnyInState(tuint32 state);
    int GroupOf(int port);
    int FirstWindowOfStream(tuint32 stream);
    void SetStateText(const PlayBackInfo* info, const QString& text);
    void Notify(tuint32 code, int nIndex);
    CPlaybackLogHooks* Log();

    CVideoDisplayWndManager* m_pVideoDisplayWndManager;
    CAppDevSynPlaybackStreamCtrl* m_pStreamCtrl;
    CPlayerManager* m_pPlayerManager;
    CAudioDeviceManager* m_pAudioDeviceManager;
    std::map<int, PlayBackInfo*> m_PlayBackInfoMap;
    CLock m_WindowLock;
    int m_nAudioWindow;
    int m_nCurSpeed;
    CSyncObserver<CDecodeFrameData*>* m_pDecodeObserver;
    signed char m_bAttachFlag;
    CPlaybackLogHooks* m_pLog;
    // The new stream of the last replay Slow made (the speed walk goes on with it).
    tuint32 m_dwReplayedStream;
};
