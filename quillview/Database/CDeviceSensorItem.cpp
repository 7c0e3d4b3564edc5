#include "CDeviceSensorItem.h"

#include "CFieldText.h"

#include <cstring>

CDeviceSensorItem::CDeviceSensorItem()
    : m_dwNodeID(0), m_usSensorNumber(0), m_dwDevID(0), m_byEnable(0), m_dwMask(MASK_ALL)
{
}

CDeviceSensorItem&
CDeviceSensorItem::operator=(const CONFIGPACK_STRUCT::_ncfg_device_sensor_info& record)
{
    m_dwNodeID = static_cast<tuint32>(record.nodeID);
    m_usSensorNumber = static_cast<tuint16>(record.sensorInNum);
    m_dwDevID = static_cast<tuint32>(record.devID);
    m_strSensorName = CFieldText::Read(record.name);
    m_byEnable = record.enable;
    return *this;
}

CDeviceSensorItem::operator CONFIGPACK_STRUCT::_ncfg_device_sensor_info() const
{
    CONFIGPACK_STRUCT::_ncfg_device_sensor_info record;
    std::memset(&record, 0, sizeof(record));
    record.devID = m_dwDevID;
    record.sensorInNum = m_usSensorNumber;
    record.nodeID = m_dwNodeID;
    CFieldText::Write(record.name, m_strSensorName);
    record.enable = m_byEnable;
    return record;
}

CSqlText CDeviceSensorItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwNodeID), number = CSqlText::Number(m_usSensorNumber),
                   dev = CSqlText::Number(m_dwDevID), name = CSqlText::Text(m_strSensorName),
                   enable = CSqlText::Number(m_byEnable);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL,
        " NODE_ID=? AND SENSOR_NUMBER=? AND DEV_ID=? AND SENSOR_NAME=? AND ENABLE=? ",
        {id, number, dev, name, enable},
        {{MASK_NODE_ID, " AND NODE_ID=?  ", id},
         {MASK_SENSOR_NUMBER, " AND SENSOR_NUMBER=?  ", number},
         {MASK_DEV_ID, " AND DEV_ID=?  ", dev},
         {MASK_SENSOR_NAME, " AND SENSOR_NAME=?  ", name},
         {MASK_ENABLE, " AND ENABLE=?  ", enable}});
}

CSqlText CDeviceSensorItem::GetMaskUpdateString() const
{
    const QVariant number = CSqlText::Number(m_usSensorNumber), dev = CSqlText::Number(m_dwDevID),
                   name = CSqlText::Text(m_strSensorName), enable = CSqlText::Number(m_byEnable);
    return CSqlText::BuildSet(m_dwMask, MASK_ALL, " SET ",
                              " SENSOR_NUMBER=?, DEV_ID=?, SENSOR_NAME=?, ENABLE=? ",
                              {number, dev, name, enable},
                              {{MASK_SENSOR_NUMBER, " SENSOR_NUMBER=?, ", number},
                               {MASK_DEV_ID, " DEV_ID=?, ", dev},
                               {MASK_SENSOR_NAME, " SENSOR_NAME=?, ", name},
                               {MASK_ENABLE, " ENABLE=?, ", enable}},
                              "修改记录操作,内容不能为空!", "Database/TableItem");
}
