/*
 * Keeps the program's views in a map from id to an owned entry: a plain CItemInfo, or a
 * CPreviewPageInfo that adds a cell layout. Load fills the map from numbered ini groups, or
 * creates a default set when none is usable, and SaveTo writes the groups back. UpdateData adds,
 * deletes and modifies entries from change records, with the cells coming in a second kind of
 * record. Other code reads through CIterator, which hands out pointers to the live entries, so
 * entries must not be freed while an iterator over them is in use.
 */
#include "CCfgItem_TabPage.h"

#include "CFieldText.h"
#include "CCfgItemIterator.h"
#include "CCfgLE32Array.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QSettings>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The id under which CIterator finds the registered item.
const tuint32 ITEM_ID = 258;
// The largest signed 16-bit number, used with both signs in LoadPage.
const int WINDOW_LIMIT = 32767;

// ApplyPageExtRecord relies on this before it uses the count to index the record's cell arrays.
bool ValidDivideCount(int count)
{
    return count >= 1 && count <= _tagPage_Item_Info_Ext::MAX_CELLS;
}

} // namespace

// The rectangle is empty, with the same corners as a default QRect: counted inclusively, its width
// is -1 - 0 + 1 = 0.
CCfgItem_TabPage::CItemInfo::CItemInfo()
    : m_dwItemID(0), m_nPageType(0), m_nMonitorIndex(-1), m_nPageDisplayState(0),
      m_dwViewDisplayState(0), m_nLeft(0), m_nTop(0), m_nRight(-1), m_nBottom(-1)
{
}

CCfgItem_TabPage::CItemInfo::~CItemInfo()
{
}

// A plain view has no cells, so this and the three getters below answer false and leave their
// output arguments untouched. A caller must look at the result before using them.
bool CCfgItem_TabPage::CItemInfo::IsSolutionDWell() const
{
    return false;
}

bool CCfgItem_TabPage::CItemInfo::GetSolutionDWellID(unsigned int&) const
{
    return false;
}

bool CCfgItem_TabPage::CItemInfo::GetDivideInfo(int&) const
{
    return false;
}

bool CCfgItem_TabPage::CItemInfo::GetItemInfo(int, unsigned int&, int&) const
{
    return false;
}

// One cell is the smallest valid layout. A view added by a record keeps it until a cell record
// arrives, which also satisfies the positive count SaveTo asserts.
CCfgItem_TabPage::CPreviewPageInfo::CPreviewPageInfo()
    : m_nIsSolutionDWell(0), m_dwSolutionDWellID(0), m_nDivideCount(1)
{
}

bool CCfgItem_TabPage::CPreviewPageInfo::IsSolutionDWell() const
{
    return m_nIsSolutionDWell != 0;
}

bool CCfgItem_TabPage::CPreviewPageInfo::GetSolutionDWellID(unsigned int& dwID) const
{
    dwID = m_dwSolutionDWellID;
    return true;
}

bool CCfgItem_TabPage::CPreviewPageInfo::GetDivideInfo(int& nDivideCount) const
{
    nDivideCount = m_nDivideCount;
    return true;
}

// A cell without an entry is reported as id 0 and state 0, still with true. SaveTo depends on
// that: a newly added view has a count of 1 and no entries, and is written with one zero id and
// one zero state.
bool CCfgItem_TabPage::CPreviewPageInfo::GetItemInfo(int nIndex, unsigned int& dwSubItemID,
                                                     int& nSubItemState) const
{
    auto found = m_SubItems.find(nIndex);
    dwSubItemID = found != m_SubItems.end() ? found->second.dwSubItemID : 0;
    nSubItemState = found != m_SubItems.end() ? found->second.nSubItemState : 0;
    return true;
}

CCfgItem_TabPage::CIterator::CIterator()
{
    Collect(false, 0);
}

CCfgItem_TabPage::CIterator::CIterator(unsigned int dwItemID)
{
    Collect(true, dwItemID);
}

CCfgItem_TabPage::CIterator::~CIterator()
{
}

// Gathers the pointers, not copies of the views. The map goes on owning them, so a caller must not
// delete one, and a delete record leaves an older iterator with a pointer to freed memory.
void CCfgItem_TabPage::CIterator::Collect(bool bOneID, tuint32 dwItemID)
{
    CCfgItemIterator it(ITEM_ID);
    CCfgItem_TabPage* pPageCfgItem =
        it.HasNext() ? dynamic_cast<CCfgItem_TabPage*>(it.GetNext()) : nullptr;
    QV_ASSERT(nullptr != pPageCfgItem);
    if (pPageCfgItem) {
        for (auto& entry : pPageCfgItem->m_PageMap) {
            if (!bOneID || entry.first == dwItemID)
                m_ItemList.push_back(entry.second);
        }
    }
    // Set after the list is filled, so that it stands on the first entry. With nothing collected
    // it equals the end, and HasNext is false at once.
    m_Iter = m_ItemList.begin();
}

bool CCfgItem_TabPage::CIterator::HasNext() const
{
    return m_Iter != m_ItemList.end();
}

CCfgItem_TabPage::CItemInfo* CCfgItem_TabPage::CIterator::GetNext()
{
    QV_ASSERT(HasNext());
    if (!HasNext())
        return nullptr;
    // Returns the current entry and then moves on.
    return *m_Iter++;
}

CCfgItem_TabPage::CCfgItem_TabPage()
{
}

// The map owns its entries, and both kinds are deleted here through the base pointer.
CCfgItem_TabPage::~CCfgItem_TabPage()
{
    for (auto& entry : m_PageMap)
        delete entry.second;
}

// Decides which class LoadPage and ApplyPageRecord build, and whether SaveTo writes cells. A type
// added here therefore needs a CPreviewPageInfo in all three places.
bool CCfgItem_TabPage::IsPreviewPageType(int nPageType)
{
    return nPageType == PAGE_TYPE_LIVE || nPageType == PAGE_TYPE_PLAYBACK ||
           nPageType == PAGE_TYPE_ALARM_PREVIEW;
}

// Unlike the other settings items here, the views offer no XML form.
bool CCfgItem_TabPage::GetItemInfo(QDomDocument&) const
{
    return false;
}

// Takes ownership in either case. If the id is already there, the first entry stays and the new
// one is deleted, so the caller must not use the pointer afterwards.
void CCfgItem_TabPage::InsertPage(CItemInfo* pInfo)
{
    if (!m_PageMap.insert(std::make_pair(pInfo->m_dwItemID, pInfo)).second)
        delete pInfo;
}

bool CCfgItem_TabPage::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    const int count = ReadableGroupCount(*settings, QStringLiteral("PAGE_"),
                                         QStringLiteral("PAGE_INFO/ItemNumber"));
    for (int i = 0; i < count; ++i) {
        const QString group = QStringLiteral("PAGE_%1").arg(i);
        settings->beginGroup(group);
        CItemInfo* pInfo = LoadPage(*settings, group);
        // Closed before the result is looked at, so a skipped view closes its group too. Otherwise
        // the next one would be searched for under PAGE_0/PAGE_1.
        settings->endGroup();
        if (pInfo)
            InsertPage(pInfo);
    }
    if (m_PageMap.empty())
        CreateDefaultPage();
    return true;
}

// The caller must have opened the group; its name is passed for the log text. The result belongs
// to the caller, and null means the group was skipped.
CCfgItem_TabPage::CItemInfo* CCfgItem_TabPage::LoadPage(QSettings& settings,
                                                        const QString& group) const
{
    // A view of a kind the program has not could never be built: left out, and with no view
    // left the default views come.
    const int pageType = ReadIntOf(settings, QStringLiteral("PageType"), 0,
                                   {PAGE_TYPE_LIVE, PAGE_TYPE_PLAYBACK, PAGE_TYPE_DEVSYN_PLAYBACK,
                                    PAGE_TYPE_ALARM_PREVIEW, PAGE_TYPE_LOG, PAGE_TYPE_FUNCTION_PANE});
    if (pageType == 0) {
        LogIniSkip(QStringLiteral("group %1 skipped: no view of that kind").arg(group));
        return nullptr;
    }
    tuint32 id = 0;
    if (!ParseItemID(settings.value(QStringLiteral("ItemID")), id)) {
        LogIniSkip(QStringLiteral("group %1 skipped: ItemID missing, unreadable or 0").arg(group));
        return nullptr;
    }
    std::unique_ptr<CItemInfo> pInfo;
    // The class is chosen from the type at creation and cannot change later, which is why the type
    // is read first.
    if (IsPreviewPageType(pageType)) {
        std::unique_ptr<CPreviewPageInfo> pPreview(new CPreviewPageInfo);
        pPreview->m_nIsSolutionDWell = ReadIntOf(settings, QStringLiteral("IsSolutionDWell"), 0, {0, 1});
        pPreview->m_dwSolutionDWellID =
            settings.value(QStringLiteral("SolutionDWellID"), 0).toUInt();
        pPreview->m_nDivideCount = ReadIntIn(settings, QStringLiteral("DivideCount"), 4, 1,
                                             _tagPage_Item_Info_Ext::MAX_CELLS);
        // Cells beyond the stored bytes get id 0 and state 0.
        const std::vector<tuint32> states = CCfgLE32Array::Unpack(
            settings.value(QStringLiteral("SubItemState"), QByteArray("0")).toByteArray());
        const std::vector<tuint32> ids = CCfgLE32Array::Unpack(
            settings.value(QStringLiteral("SubItemID"), QByteArray("0")).toByteArray());
        // The count decides how many cells there are, not the stored arrays. With a count of 4 and
        // two stored ids, cells 0 and 1 get them and cells 2 and 3 get 0; with six stored ids, the
        // last two are ignored.
        for (int k = 0; k < pPreview->m_nDivideCount; ++k) {
            const size_t index = static_cast<size_t>(k);
            CPreviewPageInfo::SubItem sub;
            sub.dwSubItemID = index < ids.size() ? ids[index] : 0;
            sub.nSubItemState = index < states.size() ? static_cast<int>(states[index]) : 0;
            pPreview->m_SubItems[k] = sub;
        }
        pInfo = std::move(pPreview);
    } else {
        pInfo.reset(new CItemInfo);
    }
    // From here on the fields are common to both classes.
    pInfo->m_dwItemID = id;
    pInfo->m_nPageType = pageType;
    pInfo->m_strItemName =
        settings.value(QStringLiteral("ItemName"), QStringLiteral("PageName")).toString();
    pInfo->m_nMonitorIndex =
        ReadIntIn(settings, QStringLiteral("MonitorIndex"), -1, -1, std::numeric_limits<int>::max());
    // 0 (not yet shown) or one of the five show states. A view mode the program has not leaves
    // the view out where the views are built.
    pInfo->m_nPageDisplayState = ReadIntIn(settings, QStringLiteral("PageDisplayState"), 0, 0, 5);
    pInfo->m_dwViewDisplayState = settings.value(QStringLiteral("ViewDisplayState"), 0).toUInt();
    // The window system places windows within 16-bit coordinates, and a stored rectangle never
    // ends before it starts: one that does is taken as a whole as the default one.
    const char* const corners[] = {"rcViewTopWindow_Left", "rcViewTopWindow_Top",
                                   "rcViewTopWindow_Right", "rcViewTopWindow_Bottom"};
    int rect[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        rect[i] = ReadIntIn(settings, QLatin1String(corners[i]), 0, -WINDOW_LIMIT, WINDOW_LIMIT);
    // A view saved with the constructor's corners 0, 0, -1, -1 is such a case: -1 is less than 0,
    // so it comes back as four zeros. Equal corners pass.
    if (rect[2] < rect[0] || rect[3] < rect[1])
        std::fill(std::begin(rect), std::end(rect), 0);
    pInfo->m_nLeft = rect[0];
    pInfo->m_nTop = rect[1];
    pInfo->m_nRight = rect[2];
    pInfo->m_nBottom = rect[3];
    // Until here the unique_ptr frees the entry on an early exit; now ownership goes to the
    // caller.
    return pInfo.release();
}

bool CCfgItem_TabPage::CreateDefaultPage()
{
    struct DefaultPage
    {
        // Chooses CPreviewPageInfo over the plain class.
        bool preview;
        // Whether ID_OFFSET_VALUE is added to the new node id.
        bool offset;
        int pageType;
        const char* nameKey;
        int pageDisplayState;
        // Read when preview is true; the 0 in the other rows is not used.
        int divideCount;
    };
    static const DefaultPage pages[] = {
        {false, false, PAGE_TYPE_FUNCTION_PANE, "IDCS_FUNCTION_PANEL", 3, 0},
        {true, true, PAGE_TYPE_LIVE, "IDCS_LIVE_PREVIEW", 2, 9},
        {true, true, PAGE_TYPE_DEVSYN_PLAYBACK, "IDCS_DEVSYN_PLAYBACK_RECORD_TAB", 2, 4},
        {true, true, PAGE_TYPE_ALARM_PREVIEW, "IDCS_ALARM_PREVIEW", 2, 1},
        {false, true, PAGE_TYPE_LOG, "IDCS_LOCAL_LOG", 2, 0},
    };
    for (const DefaultPage& page : pages) {
        const tuint32 dwNodeID = TESSEL_GetNodeIDValue();
        // Tested before the offset is added, since a failed id plus the offset would no longer be
        // 0 and would pass for a real one. The remaining views are still tried.
        if (dwNodeID == 0) {
            DEBUG_ABNORMAL("default view left out: no new node id could be had\n");
            continue;
        }
        CItemInfo* pInfo;
        if (page.preview) {
            CPreviewPageInfo* pPreview = new CPreviewPageInfo;
            pPreview->m_nDivideCount = page.divideCount;
            pInfo = pPreview;
        } else {
            pInfo = new CItemInfo;
        }
        pInfo->m_dwItemID = dwNodeID + (page.offset ? ID_OFFSET_VALUE : 0);
        pInfo->m_nPageType = page.pageType;
        // The key is turned into text here and the text is what SaveTo stores, so later loads show
        // this name whatever the resource then says.
        pInfo->m_strItemName = LANGUAGE_SRC_GetResourceString(page.nameKey);
        pInfo->m_nPageDisplayState = page.pageDisplayState;
        pInfo->m_dwViewDisplayState = 2;
        pInfo->m_nMonitorIndex = -1;
        InsertPage(pInfo);
    }
    return true;
}

bool CCfgItem_TabPage::SaveTo(QSettings& settings)
{
    // Numbers the groups without gaps, whatever the ids: views 40 and 75 go to PAGE_0 and PAGE_1.
    // Load counts up from 0 in the same way and takes the id from ItemID.
    int written = 0;
    for (const auto& entry : m_PageMap) {
        const CItemInfo* pItemInfo = entry.second;
        settings.beginGroup(QStringLiteral("PAGE_%1").arg(written));
        settings.setValue(QStringLiteral("PageType"), pItemInfo->m_nPageType);
        settings.setValue(QStringLiteral("ItemID"), pItemInfo->m_dwItemID);
        settings.setValue(QStringLiteral("ItemName"), pItemInfo->m_strItemName);
        settings.setValue(QStringLiteral("MonitorIndex"), pItemInfo->m_nMonitorIndex);
        settings.setValue(QStringLiteral("PageDisplayState"), pItemInfo->m_nPageDisplayState);
        settings.setValue(QStringLiteral("ViewDisplayState"), pItemInfo->m_dwViewDisplayState);
        settings.setValue(QStringLiteral("rcViewTopWindow_Left"), pItemInfo->m_nLeft);
        settings.setValue(QStringLiteral("rcViewTopWindow_Top"), pItemInfo->m_nTop);
        settings.setValue(QStringLiteral("rcViewTopWindow_Right"), pItemInfo->m_nRight);
        settings.setValue(QStringLiteral("rcViewTopWindow_Bottom"), pItemInfo->m_nBottom);
        const CPreviewPageInfo* pPreview = dynamic_cast<const CPreviewPageInfo*>(pItemInfo);
        // The type decides whether cells are stored, and the cast gives access to them. A
        // PAGE_TYPE_DEVSYN_PLAYBACK view is written without cells even when CreateDefaultPage gave
        // it some, and LoadPage reads none for it.
        if (IsPreviewPageType(pItemInfo->m_nPageType) && pPreview) {
            QV_ASSERT(pPreview->m_nDivideCount > 0);
            settings.setValue(QStringLiteral("IsSolutionDWell"), pPreview->m_nIsSolutionDWell);
            settings.setValue(QStringLiteral("SolutionDWellID"), pPreview->m_dwSolutionDWellID);
            settings.setValue(QStringLiteral("DivideCount"), pPreview->m_nDivideCount);
            std::vector<tuint32> states;
            std::vector<tuint32> ids;
            // Both arrays get one number per cell, gaps included, so position k is cell k again in
            // LoadPage.
            for (int k = 0; k < pPreview->m_nDivideCount; ++k) {
                unsigned int id = 0;
                int state = 0;
                pPreview->GetItemInfo(k, id, state);
                ids.push_back(id);
                // The packed array holds unsigned numbers. A state of -1 is stored as 4294967295,
                // and the cast to int in LoadPage makes it -1 again.
                states.push_back(static_cast<tuint32>(state));
            }
            settings.setValue(QStringLiteral("SubItemState"), CCfgLE32Array::Pack(states));
            settings.setValue(QStringLiteral("SubItemID"), CCfgLE32Array::Pack(ids));
        }
        settings.endGroup();
        ++written;
    }
    // Written outside the groups, with the number of groups just filled, so that Load knows where
    // to stop.
    settings.setValue(QStringLiteral("PAGE_INFO/ItemNumber"), written);
    return true;
}

// Blocks are applied in the order of the pack. A view's add must come before its cell record,
// because a cell record for an unknown id is dropped. Blocks with other item ids are passed over.
bool CCfgItem_TabPage::UpdateData(const CConfigPack& pack)
{
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    for (const CConfigPack::_data_block_info& block : blocks) {
        const tuint64 itemID = CExplainBlock(block).GetItemHead().itemID;
        if (itemID == CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PAGE_ITEM_INFO) {
            ReadBlockRecords<_tagPage_Item_Info>(
                block,
                [this](const _tagPage_Item_Info& record, int op) { ApplyPageRecord(record, op); });
        } else if (itemID == CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PAGE_ITEM_INFO_EXT) {
            ReadBlockRecords<_tagPage_Item_Info_Ext>(
                block, [this](const _tagPage_Item_Info_Ext& record, int op) {
                    ApplyPageExtRecord(record, op);
                });
        }
    }
    return true;
}

void CCfgItem_TabPage::ApplyPageRecord(const _tagPage_Item_Info& record, int operation)
{
    switch (operation) {
    case CONFIGPACK_STRUCT::OPERATOR_ADD: {
        // Id 0 is refused here as LoadPage refuses it, so a view saved later can be loaded again.
        if (record.dwItemID == 0) {
            DEBUG_ABNORMAL("view add refused: view id 0\n");
            return;
        }
        CItemInfo* pInfo =
            IsPreviewPageType(record.nPageType) ? new CPreviewPageInfo : new CItemInfo;
        pInfo->m_dwItemID = record.dwItemID;
        pInfo->m_nPageType = record.nPageType;
        pInfo->m_nPageDisplayState = record.nPageDisplayState;
        pInfo->m_nMonitorIndex = record.nMonitorIndex;
        pInfo->m_strItemName = CFieldText::Read(record.szItemName);
        pInfo->m_nLeft = record.nLeft;
        pInfo->m_nTop = record.nTop;
        pInfo->m_nRight = record.nRight;
        pInfo->m_nBottom = record.nBottom;
        pInfo->m_dwViewDisplayState = record.dwViewDisplayState;
        // Adding an id that exists changes nothing: InsertPage keeps the old entry and deletes
        // this one.
        InsertPage(pInfo);
        return;
    }
    case CONFIGPACK_STRUCT::OPERATOR_DELETE: {
        // The object is freed first and the map entry removed right after, so no freed pointer
        // stays in the map. An unknown id is ignored.
        auto found = m_PageMap.find(record.dwItemID);
        if (found != m_PageMap.end()) {
            delete found->second;
            m_PageMap.erase(found);
        }
        return;
    }
    case CONFIGPACK_STRUCT::OPERATOR_MODIFY: {
        auto found = m_PageMap.find(record.dwItemID);
        if (found == m_PageMap.end())
            return;
        // The record's page type and monitor index are not taken over. The type could not simply
        // be changed, since the object's class was fixed when it was created.
        CItemInfo* pInfo = found->second;
        const QString name = CFieldText::Read(record.szItemName);
        if (name != pInfo->m_strItemName)
            pInfo->m_strItemName = name;
        pInfo->m_nPageDisplayState = record.nPageDisplayState;
        pInfo->m_dwViewDisplayState = record.dwViewDisplayState;
        pInfo->m_nLeft = record.nLeft;
        pInfo->m_nTop = record.nTop;
        pInfo->m_nRight = record.nRight;
        pInfo->m_nBottom = record.nBottom;
        return;
    }
    default:
        QV_ASSERT(!"view block with an unknown operation");
        return;
    }
}

void CCfgItem_TabPage::ApplyPageExtRecord(const _tagPage_Item_Info_Ext& record, int operation)
{
    // Cells exist as part of a view, so adding and deleting go through ApplyPageRecord, and this
    // path just replaces the layout of an existing view.
    if (operation != CONFIGPACK_STRUCT::OPERATOR_MODIFY) {
        QV_ASSERT(!"view cell block with an operation other than modify");
        return;
    }
    auto found = m_PageMap.find(record.dwItemID);
    if (found == m_PageMap.end())
        return;
    // The cast gives null for a plain view, which has no cells to set.
    CPreviewPageInfo* pPreviewPageInfo = dynamic_cast<CPreviewPageInfo*>(found->second);
    QV_ASSERT(nullptr != pPreviewPageInfo);
    if (!pPreviewPageInfo)
        return;
    // Checked before the first assignment, so a refused record leaves the old layout whole.
    if (!ValidDivideCount(record.nDivideCount)) {
        DEBUG_ABNORMAL("view cells refused: cell count outside 1 to 128\n");
        return;
    }
    // Any nonzero flag becomes 1, because LoadPage accepts just 0 and 1 and would read a stored 2
    // as 0.
    pPreviewPageInfo->m_nIsSolutionDWell = record.bySolutionDWell != 0 ? 1 : 0;
    pPreviewPageInfo->m_dwSolutionDWellID = record.dwSolutionDWellID;
    pPreviewPageInfo->m_nDivideCount = record.nDivideCount;
    // Without this, going from 9 cells to 4 would leave the entries 4 to 8 of the old layout in
    // the map, where GetItemInfo would still find them.
    pPreviewPageInfo->m_SubItems.clear();
    for (int k = 0; k < record.nDivideCount; ++k) {
        CPreviewPageInfo::SubItem sub;
        sub.dwSubItemID = record.dwSubItemID[k];
        sub.nSubItemState = record.nSubItemState[k];
        pPreviewPageInfo->m_SubItems[k] = sub;
    }
}
