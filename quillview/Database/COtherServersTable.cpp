/*
 * Runs the queries and changes on T_OTHER_SERVERS and does the extra work that node type 11 brings
 * after an insert or a delete. The row statements are handed to CTableBase. The row goes first and
 * T_ALARM_TRIGGER follows only when that succeeded, so trouble with the trigger table does not
 * change the returned result.
 */
#include "COtherServersTable.h"

#include "CDebugLog.h"
#include "COtherServersColBinding.h"

namespace {
const char SOURCE[] = "Database/OtherServersTable";

void Log(const char* text)
{
    const QByteArray line = QByteArray(text) + '\n';
    CDebugLog::AbnormalLog(line.constData(), SOURCE, __LINE__);
}
} // namespace

CSqlText COtherServersTable::SelectText(const COtherServersItem& filter) const
{
    return SelectOf(filter);
}

int COtherServersTable::QueryRecord(const COtherServersItem& filter,
                                    std::list<COtherServersItem>& rows)
{
    return QueryRows<COtherServersColBinding>(SelectText(filter), rows);
}

bool COtherServersTable::ModifyRecord(COtherServersItem& row)
{
    return ModifyByKey(row, row.m_dwMask, static_cast<tuint32>(COtherServersItem::MASK_KEY));
}

bool COtherServersTable::AddRecord(const COtherServersItem& row)
{
    if (!InsertRow(row))
        return false;
    if (row.m_usNodeType == COtherServersItem::NODE_TYPE_ALARM_SERVER &&
        !ExecuteSQL(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS T_ALARM_TRIGGER(INDEX_ID long NOT NULL, ADU_NODE_ID long "
            "NOT NULL, NODE_ID long NOT NULL, \t\t\t\t\t\t\t\tALARM_TYPE BYTE NOT NULL, "
            "TRIGGER_TYPE long NOT NULL, TRIGGER_INFO_1 long, TRIGGER_INFO_2 long )")))
        Log("创建告警服务器的报警信息表不成功！");
    return true;
}

bool COtherServersTable::DeleteRecord(const COtherServersItem& filter)
{
    if (!DeleteRows(filter))
        return false;
    // The filter's own m_usNodeType and m_dwServerID drive the clean-up, not the rows just
    // deleted, so both must be filled in whatever the mask selects by.
    if (filter.m_usNodeType != COtherServersItem::NODE_TYPE_ALARM_SERVER)
        return true;

    const tint64 tableExists = QueryOneValue(CSqlText(
        "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='T_ALARM_TRIGGER'"));
    // Without the table the DELETE below would fail, and a failure noted inside a transaction
    // rolls back the row's deletion too.
    if (tableExists <= 0)
        return true;
    // Only this server's triggers go; other alarm servers keep theirs.
    CSqlText own;
    own.Append("DELETE FROM T_ALARM_TRIGGER WHERE ADU_NODE_ID=?",
               {CSqlText::Number(filter.m_dwServerID)});
    ExecuteSQL(own);

    CSqlText remaining;
    remaining.Append("SELECT COUNT(*) FROM T_OTHER_SERVERS WHERE NODE_TYPE=?",
                     {CSqlText::Number(COtherServersItem::NODE_TYPE_ALARM_SERVER)});
    // The deleted row is already missing from this count: of two alarm servers, the first deletion
    // leaves 1 and keeps the table, the second leaves 0 and drops it.
    if (QueryOneValue(remaining) == 0 &&
        !ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS T_ALARM_TRIGGER")))
        Log("删除告警服务器的报警信息表不成功，可能表不存在！");
    return true;
}
