// Settings item 256: the dwell schemes (lists of channel groups) and channel groups (lists of
// channels) of the live view, sharing one id space. Read through the iterators, which copy the
// entries they hand out.
#pragma once

#include "CConfigItemBase.h"
#include "LocalCfgStruct.h"

#include <list>
#include <map>
#include <vector>

enum
{
    DWELL_ITEM_TYPE_SOLUTION = 1,
    DWELL_ITEM_TYPE_GROUP = 2,
};

class CCfgItem_DWellSolution : public CConfigItemBase
{
public:
    class CItemInfo
    {
    public:
        CItemInfo();
        CItemInfo(const CItemInfo& other) = default;
        CItemInfo& operator=(const CItemInfo& other) = default;

        bool IsDWellSolution() const { return m_nItemType == DWELL_ITEM_TYPE_SOLUTION; }
        bool IsDWellCHGroup() const { return m_nItemType == DWELL_ITEM_TYPE_GROUP; }
        // The block element; the name is cut to fit with its terminator.
        operator _tagDWell_Item_Info() const;

        tuint32 m_dwItemID;
        int m_nItemType;
        QString m_strItemName;
        int m_nDWellTime;
        std::list<tuint32> m_ItemList;
    };

    // Copies of the chosen entries, taken at construction, in ascending id order.
    class CInfoIter
    {
    public:
        bool HasNext() const { return m_nCursor < m_Items.size(); }
        CItemInfo GetNext();

    protected:
        CInfoIter() : m_nCursor(0) {}
        // Entries of that type (0 = any), all of them or only the one with that id.
        void Collect(int nType, bool bOneID, tuint32 dwItemID);

    private:
        std::vector<CItemInfo> m_Items;
        size_t m_nCursor;
    };

    class CDWellSolutionIter : public CInfoIter
    {
    public:
        CDWellSolutionIter();
        explicit CDWellSolutionIter(unsigned int dwItemID);
    };

    class CDWellCHGroupIter : public CInfoIter
    {
    public:
        CDWellCHGroupIter();
        explicit CDWellCHGroupIter(unsigned int dwItemID);
    };

    class CDWellIter : public CInfoIter
    {
    public:
        explicit CDWellIter(unsigned int dwItemID);
    };

    CCfgItem_DWellSolution();
    ~CCfgItem_DWellSolution() override;

    // The item registered under 256; it must exist.
    static CCfgItem_DWellSolution* GetDWellCfgItem();

    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool SaveTo(QSettings& settings) override;
    bool UpdateData(const CConfigPack& pack) override;

private:
    void LoadGroups(QSettings& settings, int nType);
    void SaveGroups(QSettings& settings, int nType) const;
    void ApplyInfoRecord(const _tagDWell_Item_Info& record, int operation, tuint32& dwLastNewID);
    void ApplyRelateRecord(const _tagDWell_Item_Relate& record, int operation, tuint32 dwLastNewID);

    std::map<tuint32, CItemInfo> m_ItemMap;
};
