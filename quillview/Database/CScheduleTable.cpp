/*
 * Runs the same statements on whichever of three identically shaped tables was chosen last.
 * SetTableName has to come first, because the stored name starts empty; each statement then passes
 * QuotedName() to the CTableBase helpers in place of the name in CScheduleItem::Columns(). The
 * choice holds until another known id replaces it.
 */
#include "CScheduleTable.h"

#include "CDebugLog.h"
#include "CScheduleColBinding.h"
#include "ConfigPackItemID.h"

void CScheduleTable::SetTableName(int dataItemId)
{
    switch (dataItemId) {
    case CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_RECORD_SCHEDULE:
        m_strTableName = QStringLiteral("T_RECORD_SCHEDULE_INFO");
        break;
    case CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_MOTION_SCHEDULE:
        m_strTableName = QStringLiteral("T_MOTION_SCHEDULE_INFO");
        break;
    case CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SENSOR_SCHEDULE:
        m_strTableName = QStringLiteral("T_SENSOR_SCHEDULE_INFO");
        break;
    default:
        break;
    }
    // Tests the name, not the id: after 1537, an unknown id logs nothing and
    // T_MOTION_SCHEDULE_INFO stays chosen.
    if (m_strTableName.isEmpty())
        CDebugLog::AbnormalLog(" 表名不能为空!\n", "Database/ScheduleTable", __LINE__);
}

// The quoted table name ("" names no table, so the statement fails).
QString CScheduleTable::QuotedName() const
{
    return CSqlText::QuoteIdentifier(m_strTableName);
}

CSqlText CScheduleTable::SelectText(const CScheduleItem& filter) const
{
    return SelectOf(filter, QuotedName());
}

int CScheduleTable::QueryRecord(const CScheduleItem& filter, std::list<CScheduleItem>& rows)
{
    return QueryRows<CScheduleColBinding>(SelectText(filter), rows);
}

bool CScheduleTable::DeleteRecord(const CScheduleItem& filter)
{
    return DeleteRows(filter, QuotedName());
}

bool CScheduleTable::ModifyRecord(const CScheduleItem& key, const CScheduleItem& item)
{
    // The mask of key picks the rows, the mask of item the columns written; an empty SET text runs
    // nothing and gives false.
    return ModifyWhere(key, item, QuotedName());
}

bool CScheduleTable::AddRecord(const CScheduleItem&, const CScheduleItem& item)
{
    return InsertRow(item, QuotedName());
}

bool CScheduleTable::AddRecord(std::list<CScheduleItem>& items)
{
    // The caller's list is empty afterwards, even if some inserts failed.
    AddEach(items, [this](const CScheduleItem& item) { AddRecord(item, item); });
    return false;
}
