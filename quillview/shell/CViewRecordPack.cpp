/*
 * Turns views into zero-filled, fixed-size records, wraps each as a block of a config pack and
 * hands the pack to the local configuration manager. The calls that save or delete a view build a
 * pack of their own and apply it once. The Make and Add methods only fill in a record or a pack,
 * so they store nothing by themselves.
 */
#include "CViewRecordPack.h"

#include "CViewElement.h"

#include "CAppHelper.h"
#include "CCfgItem_TabPage.h"
#include "CConfigPack.h"
#include "CLocalConfigManager.h"

#include <cstring>
#include <memory>

using namespace CONFIGPACK_STRUCT;

namespace {

// The block is the raw bytes of a single record, so the item length and the whole length are both
// sizeof(Record). Record must be a plain struct that can be copied byte by byte.
template <class Record>
void AddRecordBlock(CConfigPack& pack, tuint64 itemID, const Record& record, int operation)
{
    NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = itemID;
    head.num = 1;
    head.operatorType = static_cast<tuint16>(operation);
    head.subLen = sizeof(Record);
    head.len = sizeof(Record);
    head.destination = 0;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record));
}

} // namespace

_tagPage_Item_Info CViewRecordPack::MakeViewRecord(unsigned int viewID, unsigned int viewType,
                                                  const QString& name, int showState,
                                                  int monitorIndex, int left, int top, int right,
                                                  int bottom, unsigned int viewMode)
{
    _tagPage_Item_Info record;
    std::memset(&record, 0, sizeof(record));
    record.dwItemID = viewID;
    record.nPageType = static_cast<tint32>(viewType);
    QString fitting = name;
    // One byte less than the field, so that the zero fill leaves a terminator after even the
    // longest name.
    CAppHelper::StringCutBytesByUTF8(fitting, sizeof(record.szItemName) - 1);
    const QByteArray utf8 = fitting.toUtf8();
    std::memcpy(record.szItemName, utf8.constData(),
                qMin<size_t>(static_cast<size_t>(utf8.size()), sizeof(record.szItemName) - 1));
    record.nPageDisplayState = showState;
    record.nMonitorIndex = monitorIndex;
    record.nLeft = left;
    record.nTop = top;
    record.nRight = right;
    record.nBottom = bottom;
    record.dwViewDisplayState = viewMode;
    return record;
}

// The edges are inclusive: position (100, 50) with size 800 x 600 gives right 899 and bottom 649.
// An element still at its initial (0, 0) and (-1, -1) gives -2 for both.
_tagPage_Item_Info CViewRecordPack::MakeStateRecord(const CViewElement& element)
{
    const QPoint pos = element.m_ptViewPos;
    const QSize size = element.m_szViewSize;
    return MakeViewRecord(element.m_dwViewID, element.m_dwViewType, element.m_strViewName,
                          static_cast<int>(element.m_nShowState), element.m_nMonitorIndex,
                          pos.x(), pos.y(), pos.x() + size.width() - 1,
                          pos.y() + size.height() - 1, element.m_nViewMode);
}

void CViewRecordPack::AddViewRecord(CConfigPack& pack, const _tagPage_Item_Info& record,
                                    int operation)
{
    AddRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PAGE_ITEM_INFO, record, operation);
}

void CViewRecordPack::AddNewLiveViewCells(CConfigPack& pack, unsigned int viewID)
{
    std::unique_ptr<_tagPage_Item_Info_Ext> cells(new _tagPage_Item_Info_Ext);
    std::memset(cells.get(), 0, sizeof(*cells));
    cells->dwItemID = viewID;
    cells->nDivideCount = 4;
    AddRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PAGE_ITEM_INFO_EXT, *cells,
                   OPERATOR_MODIFY);
}

void CViewRecordPack::SaveNewLiveView(unsigned int viewID, const QString& name, int showState)
{
    // The view and its cells travel in one pack, so both reach the manager in a single update.
    CConfigPack pack;
    AddViewRecord(pack,
                  MakeViewRecord(viewID, CViewElement::VIEW_TYPE_LIVE, name, showState, 0, 0, 0,
                                 0, 0, CViewElement::VIEW_MODE_TABBED),
                  OPERATOR_ADD);
    AddNewLiveViewCells(pack, viewID);
    Apply(pack);
}

void CViewRecordPack::DeleteSavedView(unsigned int viewID)
{
    _tagPage_Item_Info record;
    std::memset(&record, 0, sizeof(record));
    // Only the id is filled in; the rest of a delete record stays zero.
    record.dwItemID = viewID;
    CConfigPack pack;
    AddViewRecord(pack, record, OPERATOR_DELETE);
    Apply(pack);
}

void CViewRecordPack::SaveViewState(const CViewElement& element)
{
    CConfigPack pack;
    AddViewRecord(pack, MakeStateRecord(element), OPERATOR_MODIFY);
    Apply(pack);
}

bool CViewRecordPack::IsSaved(unsigned int viewID)
{
    // The iterator is given the id, so a first element means that the view is saved.
    CCfgItem_TabPage::CIterator views(viewID);
    return views.HasNext();
}

void CViewRecordPack::Apply(CConfigPack& pack)
{
    CLocalConfigManager::GetInstance()->Update(&pack);
}
