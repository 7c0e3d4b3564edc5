#include "CDeviceNodeTable.h"

#include "CDeviceNodeColBinding.h"

CSqlText CDeviceNodeTable::SelectText(const CDeviceNodeItem& filter) const
{
    return CSqlText("SELECT * FROM T_DEVICE_NODE   ") + filter.GetMaskConditonString();
}

int CDeviceNodeTable::QueryRecord(const CDeviceNodeItem& filter, std::list<CDeviceNodeItem>& rows)
{
    return QueryRows<CDeviceNodeColBinding>(SelectText(filter), rows);
}

bool CDeviceNodeTable::DeleteRecord(const CDeviceNodeItem& filter)
{
    return DeleteRows("DELETE  FROM T_DEVICE_NODE ", filter);
}

bool CDeviceNodeTable::ModifyRecord(CDeviceNodeItem& row)
{
    return ModifyByKey("UPDATE  T_DEVICE_NODE  ", row, row.m_dwMask,
                       static_cast<tuint32>(CDeviceNodeItem::MASK_KEY));
}

bool CDeviceNodeTable::AddRecord(const CDeviceNodeItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_DEVICE_NODE (DEVICE_ID, DEVICE_IP, DEVICE_PORT, DEVICE_NAME, "
               "DEVICE_CHANNELS, USER_NAME, USER_PWD, DEVICE_NODE_TYPE, ALARM_IN_NUM, "
               "ALARM_OUT_NUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {CSqlText::Number(row.m_dwDeviceID), CSqlText::Text(row.m_strDeviceIP),
                CSqlText::Number(row.m_usDevicePort), CSqlText::Text(row.m_strDeviceName),
                CSqlText::Number(row.m_usChannels), CSqlText::Text(row.m_strUserName),
                CSqlText::Text(row.m_strUserPwd), CSqlText::Number(row.m_usNodeType),
                CSqlText::Number(row.m_usAlarmInNum), CSqlText::Number(row.m_usAlarmOutNum)});
    return ExecuteSQL(sql) != 0;
}

bool CDeviceNodeTable::AddRecord(std::list<CDeviceNodeItem>& rows)
{
    return AddEach(rows, [this](const CDeviceNodeItem& row) { AddRecord(row); });
}
