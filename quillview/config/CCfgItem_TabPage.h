// Settings item 258: the main window's views (tab pages) kept between runs, with the cells of
// the live, playback and alarm preview views. A file without views gives the five default
// views.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

#include <list>
#include <map>

class CCfgItem_TabPage : public CConfigItemBase
{
public:
    // Added to a fresh node id to form the id of a new view.
    static const tuint32 ID_OFFSET_VALUE = 4321;

    // View kinds of the shell.
    enum
    {
        PAGE_TYPE_LIVE = 1,
        PAGE_TYPE_PLAYBACK = 2,
        PAGE_TYPE_DEVSYN_PLAYBACK = 3,
        PAGE_TYPE_ALARM_PREVIEW = 4,
        PAGE_TYPE_LOG = 5,
        PAGE_TYPE_FUNCTION_PANE = 8,
    };

    class CItemInfo
    {
    public:
        CItemInfo();
        virtual bool IsSolutionDWell() const;
        virtual bool GetSolutionDWellID(unsigned int& dwID) const;
        virtual bool GetDivideInfo(int& nDivideCount) const;
        virtual bool GetItemInfo(int nIndex, unsigned int& dwSubItemID, int& nSubItemState) const;
        virtual ~CItemInfo();

        tuint32 m_dwItemID;
        int m_nPageType;
        QString m_strItemName;
        int m_nMonitorIndex;
        int m_nPageDisplayState;
        tuint32 m_dwViewDisplayState;
        // Left holds the vertical position and Top the horizontal one, as the shell stores them.
        int m_nLeft;
        int m_nTop;
        int m_nRight;
        int m_nBottom;
    };

    // A view made of display cells.
    class CPreviewPageInfo : public CItemInfo
    {
    public:
        struct SubItem
        {
            tuint32 dwSubItemID;
            int nSubItemState;
        };

        CPreviewPageInfo();
        bool IsSolutionDWell() const override;
        bool GetSolutionDWellID(unsigned int& dwID) const override;
        bool GetDivideInfo(int& nDivideCount) const override;
        bool GetItemInfo(int nIndex, unsigned int& dwSubItemID, int& nSubItemState) const override;

        int m_nIsSolutionDWell;
        tuint32 m_dwSolutionDWellID;
        int m_nDivideCount;
        std::map<int, SubItem> m_SubItems;
    };

    // The item's own view objects (not copies): use them before sending a pack that deletes
    // views.
    class CIterator
    {
    public:
        CIterator();
        explicit CIterator(unsigned int dwItemID);
        virtual ~CIterator();
        CIterator(const CIterator&) = delete;
        CIterator& operator=(const CIterator&) = delete;

        bool HasNext() const;
        CItemInfo* GetNext();

    private:
        void Collect(bool bOneID, tuint32 dwItemID);

        std::list<CItemInfo*> m_ItemList;
        std::list<CItemInfo*>::iterator m_Iter;
    };

    CCfgItem_TabPage();
    ~CCfgItem_TabPage() override;

    static bool IsPreviewPageType(int nPageType);

    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;
    bool CreateDefaultPage();

private:
    CItemInfo* LoadPage(QSettings& settings, const QString& group) const;
    void ApplyPageRecord(const _tagPage_Item_Info& record, int operation);
    void ApplyPageExtRecord(const _tagPage_Item_Info_Ext& record, int operation);
    // Takes ownership; an id already present keeps its view and the new one is freed.
    void InsertPage(CItemInfo* pInfo);

    std::map<tuint32, CItemInfo*> m_PageMap;
};
