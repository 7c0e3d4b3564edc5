/*
 * Carries a storage server between configuration record, item and table row, and builds SQL text
 * from the item. Assignment takes five fields from a record and ConvertToStruct puts the same five
 * back; the mask belongs to the item alone. The condition and update texts both come from the one
 * column list, with m_dwMask selecting the columns.
 */
#include "CMSUServersItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

CMSUServersItem::CMSUServersItem()
    : m_dwStorageID(0), m_dwPbDispServID(0), m_dwAuthNodeID(0), m_dwMask(MASK_ALL)
{
}

CMSUServersItem& CMSUServersItem::operator=(const CONFIGPACK_STRUCT::_ncfg_storage_info& record)
{
    m_dwStorageID = static_cast<tuint32>(record.nodeID);
    m_strName = CFieldText::Read(record.name);
    m_strPassword = CFieldText::Read(record.password);
    m_dwPbDispServID = static_cast<tuint32>(record.pbDispServID);
    m_dwAuthNodeID = static_cast<tuint32>(record.authNodeID);
    return *this;
}

void CMSUServersItem::ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_storage_info& record) const
{
    // Set to the full mask even when m_dwMask names fewer columns.
    record.fieldMask = CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ALL;
    record.nodeID = m_dwStorageID;
    record.pbDispServID = m_dwPbDispServID;
    record.authNodeID = m_dwAuthNodeID;
    CFieldText::Write(record.name, m_strName);
    CFieldText::Write(record.password, m_strPassword);
}

const CTableColumns<CMSUServersItem>& CMSUServersItem::Columns()
{
    using I = CMSUServersItem;
    static const CTableColumns<I> columns(
        "T_STORAGE_SERVERS", MASK_ALL,
        {NumberColumn<&I::m_dwStorageID>("STROAGE_ID", 1, MASK_STROAGE_ID, false),
         TextColumn<&I::m_strName, 64>("STROAGE_NAME", 2, MASK_STROAGE_NAME),
         TextColumn<&I::m_strPassword, 64>("USER_PWD", 3, MASK_USER_PWD),
         NumberColumn<&I::m_dwPbDispServID>("PB_DISP_SERV_ID", 4, MASK_PB_DISP_SERV_ID),
         NumberColumn<&I::m_dwAuthNodeID>("AUTHENTICATION_NODE_ID", 5,
                                          MASK_AUTHENTICATION_NODE_ID)});
    return columns;
}

// For example, mask 9 is 1 + 8 and names STROAGE_ID and PB_DISP_SERV_ID.
CSqlText CMSUServersItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}

CSqlText CMSUServersItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
