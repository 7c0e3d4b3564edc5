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
    if (m_strTableName.isEmpty())
        CDebugLog::AbnormalLog(" 表名不能为空!\n", "Database/ScheduleTable", __LINE__);
}

// The verb followed by the quoted table name ("" names no table, so the statement fails).
QByteArray CScheduleTable::Head(const char* verb) const
{
    return QByteArray(verb) + CSqlText::QuoteIdentifier(m_strTableName).toUtf8() + ' ';
}

CSqlText CScheduleTable::SelectText(const CScheduleItem& filter) const
{
    return CSqlText(Head("SELECT * FROM ").constData()) + filter.GetMaskConditonString();
}

int CScheduleTable::QueryRecord(const CScheduleItem& filter, std::list<CScheduleItem>& rows)
{
    return QueryRows<CScheduleColBinding>(SelectText(filter), rows);
}

bool CScheduleTable::DeleteRecord(const CScheduleItem& filter)
{
    return DeleteRows(Head("DELETE FROM ").constData(), filter);
}

bool CScheduleTable::ModifyRecord(const CScheduleItem& key, const CScheduleItem& item)
{
    return ModifyWhere(Head("UPDATE ").constData(), key, item);
}

bool CScheduleTable::AddRecord(const CScheduleItem&, const CScheduleItem& item)
{
    CSqlText sql(Head("INSERT INTO ").constData());
    sql.Append("(NODE_ID, SCHEDULE_ID) VALUES (?, ?)",
               {CSqlText::Number(item.m_dwNodeID), CSqlText::Number(item.m_dwScheduleID)});
    return ExecuteSQL(sql) != 0;
}

bool CScheduleTable::AddRecord(std::list<CScheduleItem>& items)
{
    AddEach(items, [this](const CScheduleItem& item) { AddRecord(item, item); });
    return false;
}
