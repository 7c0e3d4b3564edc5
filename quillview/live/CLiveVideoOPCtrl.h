// Puts live channels into the display cells of one grid and takes them out again. For each
// cell it keeps which channel is shown with which stream, and wires the process-wide services
// in the fixed order of the live road: the operator's live right on the channel, a live stream
// task, a player bound to the cell's native window, playing, and then the task run. It also
// opens and closes a cell's sound, re-chooses a cell's stream when the layout changes, and
// closes everything on request.
//
// A channel that cannot be shown (no live right, no stream task, no player) is refused before
// its cell is touched: the cell goes on showing what it showed. With log hooks, a channel that
// OpenStream asked of its device is recorded as opened, and recorded as closed when its cell's
// stream ends, whatever ends it.
//
// Base of the live view controller and of the alarm preview controller; the device pages use
// it as a plain member. User-interface thread only; no lock of its own. Observers receive
// event 785 (no live right: parameter 1 the channel) synchronously.
//
// Failures leave the calling thread's last error: 0x20000002 for a node that is not a channel,
// a stream task the SDK refused, a player the factory refused, or a cell without record;
// 0x20000029 for a missing live right.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"
#include "StreamHeader.h"
#include "Vesko.h"

#include "CVideoDisplayWndManager.h"

#include <QColor>
#include <QString>

#include <list>
#include <map>

class CAppLiveAndTalkbackStreamCtrl;
class CDecodeFrameData;
class CAudioDeviceManager;
class CHelperBase;
class CPlayerManager;
class QWidget;

class CLiveVideoOPCtrl : public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    enum {
        IMAGE_TYPE_NONE = 0,
        IMAGE_TYPE_LIVE = 1,
        SPLIT_MARK_ON_DEMAND = 1,
        SPLIT_MARK_SPLIT = 256,
        EVENT_NO_LIVE_RIGHT = 785,
    };
    static constexpr unsigned int ERROR_NO_NODE = 0x20000002;
    static constexpr unsigned int ERROR_NO_RIGHT = 0x20000029;
    static constexpr ZORM_DEFINE::ULMO_STREAM_TYPE AUDIO_STREAM_TYPE =
        static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(6);

    struct _Preview_Image_info_ {
        tuint32 unImageType = IMAGE_TYPE_NONE;
        tuint32 dwSplitMark = SPLIT_MARK_ON_DEMAND;
        tuint32 dwNodeID = 0;
        tuint32 dwStreamType = 0;
        tuint32 hOpenManualRecord = 0;
    };

    explicit CLiveVideoOPCtrl(CHelperBase* helper);
    virtual ~CLiveVideoOPCtrl();
    CLiveVideoOPCtrl(const CLiveVideoOPCtrl&) = delete;
    CLiveVideoOPCtrl& operator=(const CLiveVideoOPCtrl&) = delete;

    virtual bool Initial(QWidget* parent, QColor background, int maxCells, signed char attachFlag);
    virtual int Quit();
    virtual bool OpenCHStream(unsigned int nodeId, ZORM_DEFINE::ULMO_STREAM_TYPE type, int cell);
    virtual bool CloseStream(int cell);
    virtual void CloseAllStream();
    virtual void SwapFrame(int, int) {}
    virtual int GetAttachedCount();
    virtual void CloseStream(unsigned int nodeId, std::list<int>& closedCells);

    int SetDivideMode(int cellCount);
    bool OpenStream(unsigned int nodeId, int startCell);
    bool ExecuteOpenCHStreamOP(unsigned int nodeId, ZORM_DEFINE::ULMO_STREAM_TYPE type, int cell);
    bool ExecuteCloseCHStreamOP(int cell);
    bool OpenAudio(int cell);
    void CloseAudio(int cell);
    bool ResetStream(int cell);
    bool ResetAllStream();
    bool SaveAudioFlag(signed char all, int cell);
    bool RestoreAudioByFlag();

    // Re-opens the cell's channel with another stream type; false (nothing changes) without a
    // channel, player or task, or when the type is already shown.
    virtual bool ChangeCHStream(int cell, ZORM_DEFINE::ULMO_STREAM_TYPE type);

    // Cell operations on the cell's player; false (0) when the cell has none.
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver;
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver;
    // The player's stream task id; 0 for a negative cell or no player.
    unsigned int AddObserver(int cell, CSyncObserver<CDecodeFrameData*>* observer);
    void DeleteObserver(int cell, CSyncObserver<CDecodeFrameData*>* observer);
    bool ZoomIn(int cell, int factor);
    bool ZoomReset(int cell);
    bool ZoomMove(int cell, int dx, int dy);
    bool RefreshPlay(int cell);
    bool SetStateText(int cell, const QString& text);
    bool SetStateImage(int cell, int image, signed char show);
    bool ConvertToBMPFile(int cell, const unsigned char* data, int len, tagBITMAPINFOHEADER header,
                          QString path);
    // The cells whose player's stream task (or, with audio, audio stream task) is `task`.
    std::list<int> CellsOfTask(unsigned int task, bool audio) const;
    // The cell's stream task opened without error.
    bool IsHasImage(int cell) const;
    // The cell's player id (the grid's item data); below 1 for none.
    int PlayerOf(int cell) const;

    // Whether the logged-in user may watch the channel live.
    static bool LoginUserHasLiveRight(unsigned int channel);
    // Whether he may watch one of the channels under the node (an area, a device or a channel).
    static bool LoginUserHasLiveRightUnder(unsigned int nodeId);

    CVideoDisplayWndManager* GetVideoDisplayWndManager() const { return m_pVideoDisplayWndManager; }
    // A copy of the cell's record; false when the cell has none.
    bool GetImageInfo(int cell, _Preview_Image_info_& info) const;
    int GetTmpAudioIndex() const { return m_nTmpAudioIndex; }

protected:
    // The stream type that suits the cell's current size (cell count 1 while one is enlarged).
    int ChooseStreamType(unsigned int channel, int width, int height);
    // The cell's record, made on demand.
    _Preview_Image_info_& ImageInfo(int cell);

    CVideoDisplayWndManager* m_pVideoDisplayWndManager;
    CPlayerManager* m_pPlayerManager;
    CAudioDeviceManager* m_pAudioDeviceManager;
    CAppLiveAndTalkbackStreamCtrl* m_pStreamCtrl;
    std::map<int, _Preview_Image_info_> m_ImageInfoMap;
    CHelperBase* m_pHelper;
    int m_nTmpAudioIndex;
    signed char m_bAttachFlag;

private:
    // The channels under the node in area-tree order (the node itself when it is a channel).
    static std::list<unsigned int> ChannelsUnder(unsigned int nodeId);
    // What an open needs before it touches a cell: the logged-in user's live right on the
    // channel (event 785 when missing), a stream task and a player for the channel's device.
    // False, with the last error set and nothing left behind, when any of them is refused.
    bool PrepareStream(unsigned int nodeId, ZORM_DEFINE::ULMO_STREAM_TYPE type, unsigned int& taskId,
                       int& playerId);
    // Puts the prepared player into the cell, plays it and runs its task (the device is asked).
    void RunStream(int cell, unsigned int taskId, int playerId);
};
