#include "CDeviceSensorTable.h"

#include "CDeviceSensorColBinding.h"

CSqlText CDeviceSensorTable::SelectText(const CDeviceSensorItem& filter) const
{
    return CSqlText("SELECT * FROM T_DEVICE_SENSOR_INFO  ") + filter.GetMaskConditonString();
}

int CDeviceSensorTable::QueryRecord(const CDeviceSensorItem& filter,
                                    std::list<CDeviceSensorItem>& rows)
{
    return QueryRows<CDeviceSensorColBinding>(SelectText(filter), rows);
}

bool CDeviceSensorTable::DeleteRecord(const CDeviceSensorItem& filter)
{
    return DeleteRows("DELETE  FROM  T_DEVICE_SENSOR_INFO ", filter);
}

bool CDeviceSensorTable::ModifyRecord(CDeviceSensorItem& row)
{
    return ModifyByKey("UPDATE  T_DEVICE_SENSOR_INFO ", row, row.m_dwMask,
                       static_cast<tuint32>(CDeviceSensorItem::MASK_KEY));
}

bool CDeviceSensorTable::AddRecord(const CDeviceSensorItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_DEVICE_SENSOR_INFO (NODE_ID, SENSOR_NUMBER, DEV_ID, ENABLE, "
               "SENSOR_NAME) VALUES (?, ?, ?, ?, ?)",
               {CSqlText::Number(row.m_dwNodeID), CSqlText::Number(row.m_usSensorNumber),
                CSqlText::Number(row.m_dwDevID), CSqlText::Number(row.m_byEnable),
                CSqlText::Text(row.m_strSensorName)});
    return ExecuteSQL(sql) != 0;
}

bool CDeviceSensorTable::AddRecord(std::list<CDeviceSensorItem>& rows)
{
    return AddEach(rows, [this](const CDeviceSensorItem& row) { AddRecord(row); });
}
