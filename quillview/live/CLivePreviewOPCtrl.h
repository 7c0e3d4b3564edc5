// The operation controller of one live view. On top of the live channel video controller it
// keeps the view's saved layout (cells, channel-group dwells, a scheme dwell) in the view's page
// record, keeps the view's content while the view is hidden and reopens it when shown, runs the
// group dwell (a channel group rotating in one cell) and the scheme dwell (the groups of a
// scheme taking the whole grid in turn), swaps and closes cells with their dwells and manual
// records, and passes cell operations on to the cell's player.
//
// Events to its observers: 262 group dwell opened (cell), 263 a cell's group dwell ended
// (cell), 264 scheme dwell opened, 265 scheme dwell closed; 785 from the base.
// The dwell clock is the caller's: DWellProc(elapsed ms) is one step (the grid pane calls it
// every CLOCK_INTERVAL).
//
// User-interface thread only; no lock.
#pragma once

#include "CLiveVideoOPCtrl.h"
#include "shell/CViewOPCtrlBase.h"

#include "CDecodeFrameData.h"
#include "CDelayTimer.h"
#include "Observer.h"
#include "Vesko.h"

#include <QString>

#include <list>
#include <map>
#include <utility>

class CStreamLocalStorageManager;

class CLivePreviewOPCtrl : public CViewOPCtrlBase, public CLiveVideoOPCtrl
{
public:
    static int CLOCK_INTERVAL;
    enum {
        MAX_CELLS = 100,
        VIDEO_AREA_ELEMENT = 4099,
        PAGE_ITEM_EXT = 0x20009,
        CELL_TYPE_GROUP_DWELL = 256,
        EVENT_GROUP_DWELL_OPENED = 262,
        EVENT_GROUP_DWELL_CLOSED = 263,
        EVENT_SCHEME_DWELL_OPENED = 264,
        EVENT_SCHEME_DWELL_CLOSED = 265,
    };
    static constexpr unsigned int ERROR_DWELL_EMPTY = 0x2000001A;
    static constexpr unsigned int ERROR_DWELL_MISSING = 0x20000002;

    struct _CHGroup_DWell_Image_Info {
        tuint32 dwCHGroupID = 0;
        CDelayTimer DWellTimer;
        std::list<tuint32> CHList;
        std::list<tuint32>::iterator CurCH;
        tuint16 wDWellTime = 0;
    };

    typedef std::list<std::pair<tuint32, std::list<tuint32>>> SolutionResList;
    struct _Solution_DWell_Info {
        tuint8 bDWell = 0;
        tuint32 dwSolutionID = 0;
        SolutionResList SolutionDWellResInfo;
        SolutionResList::iterator CurRes;
        CDelayTimer DWellTimer;
        tuint16 wDWellTime = 0;

        _Solution_DWell_Info() : CurRes(SolutionDWellResInfo.end()) {}
        // Flag, id, dwell time and groups; the cursor at the end and the timer stopped.
        void CopyFrom(const _Solution_DWell_Info& other);
        void Reset();
        std::list<tuint32> AllChannels() const;
    };

    // Copies of the cells taken at construction; players, tasks and dwells are read live.
    class CLivePreviewIterator
    {
    public:
        explicit CLivePreviewIterator(CLivePreviewOPCtrl* ctrl);
        CLivePreviewIterator(CLivePreviewOPCtrl* ctrl, short cell);

        bool HasNext() const;
        unsigned int GetNext();

        int GetIndex(unsigned int pos = 0) const;
        bool GetPlayPort(int& port) const;
        bool GetTaskStreamID(unsigned int& id) const;
        bool GetTaskAudioStreamID(unsigned int pos, unsigned int& id) const;
        bool IsAudioOpened(unsigned int pos = 0) const;
        bool IsAttached(unsigned int pos = 0) const;
        bool IsHasImage(unsigned int pos = 0) const;
        bool IsCHGroupDwell(unsigned int pos = 0) const;
        int GetStreamType(unsigned int pos = 0) const;
        bool GetChannelID(unsigned int pos, unsigned int& id) const;
        bool IsZoomIn(unsigned int pos = 0) const;
        bool IsStartManualRec(unsigned int pos = 0) const;

    private:
        int PlayerID() const;

        CLivePreviewOPCtrl* m_pCtrl;
        std::list<std::pair<int, _Preview_Image_info_>> m_Cells;
        std::list<std::pair<int, _Preview_Image_info_>>::iterator m_Cur;
        bool m_bStarted;
    };

    CLivePreviewOPCtrl(unsigned int viewID, CHelperBase* helper);
    ~CLivePreviewOPCtrl() override;

    // CViewOPCtrlBase
    int Initial(CViewElement* element) override;
    int Quit() override;
    int LoadInfo() override;
    int SaveInfo() override;
    int Resume() override;
    int Suspend() override;

    virtual int OpenCHGroupSchemeDwell(unsigned int scheme);

    // CLiveVideoOPCtrl
    using CLiveVideoOPCtrl::Initial;
    void SwapFrame(int from, int to) override;
    bool CloseStream(int cell) override;
    void CloseStream(unsigned int node, std::list<int>& cells) override;
    void CloseAllStream() override;
    int GetAttachedCount() override;

    bool StartManualRecord(int cell);
    void StopManualRecord(int cell);

    using CLiveVideoOPCtrl::AddObserver;
    using CLiveVideoOPCtrl::DeleteObserver;

    int OpenCHGroupDwell(unsigned int group, int cell);
    void CloseSolutionDWell();
    void DWellProc(unsigned int elapsed);
    bool IsCHGroupSchemeDwell() const { return m_SolutionDWellInfo.bDWell != 0; }

    bool IsSuspended() const { return m_bSuspended != 0; }
    // The group dwell running in the cell; null when none.
    const _CHGroup_DWell_Image_Info* GetGroupDwell(int cell) const;
    const _Solution_DWell_Info& GetSolutionDwell() const { return m_SolutionDWellInfo; }
    // The saved copies (the view's content while hidden).
    const std::map<int, _Preview_Image_info_>& SavedImageInfo() const { return m_SavedImageInfoMap; }
    const _Solution_DWell_Info& SavedSolutionDwell() const { return m_SavedSolutionDWellInfo; }
    const std::map<int, _CHGroup_DWell_Image_Info*>& SavedGroupDwells() const
    {
        return m_SavedCHGroupDWellInfo;
    }

private:
    void SendEvent(unsigned int code, tuint64 param1);
    void ShowSchemeGroup();
    static void ReleaseGroupDwells(std::map<int, _CHGroup_DWell_Image_Info*>& dwells);
    // A group dwell record for the entry's members; null when the group is missing or empty.
    static _CHGroup_DWell_Image_Info* MakeGroupDwell(unsigned int group);

    CStreamLocalStorageManager* m_pStorageManager;
    std::map<int, _Preview_Image_info_> m_SavedImageInfoMap;
    std::map<int, _CHGroup_DWell_Image_Info*> m_CHGroupDWellInfo;
    std::map<int, _CHGroup_DWell_Image_Info*> m_SavedCHGroupDWellInfo;
    _Solution_DWell_Info m_SolutionDWellInfo;
    _Solution_DWell_Info m_SavedSolutionDWellInfo;
    // Cells whose saved channel the logged-in user may not watch (cell -> channel): while such a
    // cell still holds the refused channel and nothing else, the page record keeps it as a
    // channel, so another user's view is not emptied by this session.
    std::map<int, tuint32> m_RefusedCells;
    tuint8 m_bSuspended;
};
