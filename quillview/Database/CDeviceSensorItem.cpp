/*
 * Moves an alarm input between its configuration record and a table row, and turns the row into
 * SQL text. Assignment and conversion copy the same five fields in opposite directions, and
 * neither carries the mask. The column list ties each member to its column name, position and mask
 * bit. Both text builders use it with m_dwMask, so set the mask before asking for text.
 */
#include "CDeviceSensorItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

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
    // Zeroing first gives any field or padding not assigned below a defined value of 0.
    std::memset(&record, 0, sizeof(record));
    record.devID = m_dwDevID;
    record.sensorInNum = m_usSensorNumber;
    record.nodeID = m_dwNodeID;
    CFieldText::Write(record.name, m_strSensorName);
    record.enable = m_byEnable;
    return record;
}

const CTableColumns<CDeviceSensorItem>& CDeviceSensorItem::Columns()
{
    using I = CDeviceSensorItem;
    static const CTableColumns<I> columns(
        "T_DEVICE_SENSOR_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwNodeID>("NODE_ID", 1, MASK_NODE_ID, false),
         NumberColumn<&I::m_usSensorNumber>("SENSOR_NUMBER", 2, MASK_SENSOR_NUMBER),
         NumberColumn<&I::m_dwDevID>("DEV_ID", 3, MASK_DEV_ID),
         TextColumn<&I::m_strSensorName, 64>("SENSOR_NAME", 5, MASK_SENSOR_NAME),
         NumberColumn<&I::m_byEnable>("ENABLE", 4, MASK_ENABLE)},
        "修改记录操作,内容不能为空!", "Database/TableItem");
    return columns;
}

CSqlText CDeviceSensorItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}

// For example, mask 0x18 names SENSOR_NAME (0x08) and ENABLE (0x10).
CSqlText CDeviceSensorItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
