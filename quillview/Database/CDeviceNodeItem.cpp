/*
 * Holds a device row, including its login data, and converts it to and from the configuration
 * record. Columns() links each field to its column, and the WHERE and SET builders combine it with
 * m_dwMask. The mask belongs to the item alone: neither conversion carries it, so it has to be set
 * separately before a clause is built.
 */
#include "CDeviceNodeItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

#include <cstring>

// A new item selects every column: MASK_ALL (0xFFFF) includes all ten column bits, which together
// make 0x3FF. Used as a filter, it needs a narrower mask unless all its values are meant to match.
CDeviceNodeItem::CDeviceNodeItem()
    : m_dwDeviceID(0), m_usDevicePort(0), m_usChannels(0), m_usNodeType(0), m_usAlarmInNum(0),
      m_usAlarmOutNum(0), m_dwMask(MASK_ALL)
{
}

// Overwrites all value fields, empty ones included, and keeps the current mask.
CDeviceNodeItem& CDeviceNodeItem::operator=(const CONFIGPACK_STRUCT::_ncfg_device_info& record)
{
    m_dwDeviceID = static_cast<tuint32>(record.nodeID);
    m_strDeviceIP = CFieldText::Read(record.connectIP);
    m_usDevicePort = record.port;
    m_strDeviceName = CFieldText::Read(record.name);
    m_usChannels = record.channelNum;
    m_strUserName = CFieldText::Read(record.userName);
    m_strUserPwd = CFieldText::Read(record.password);
    m_usNodeType = record.nodeType;
    m_usAlarmInNum = record.sensorInNum;
    m_usAlarmOutNum = record.alarmOutNum;
    return *this;
}

CDeviceNodeItem::operator CONFIGPACK_STRUCT::_ncfg_device_info() const
{
    CONFIGPACK_STRUCT::_ncfg_device_info record;
    // Leaves no stack content in parts of the record that are not assigned below; the record must
    // stay a plain struct for this.
    std::memset(&record, 0, sizeof(record));
    record.nodeID = m_dwDeviceID;
    CFieldText::Write(record.connectIP, m_strDeviceIP);
    record.port = m_usDevicePort;
    CFieldText::Write(record.name, m_strDeviceName);
    record.channelNum = m_usChannels;
    CFieldText::Write(record.userName, m_strUserName);
    CFieldText::Write(record.password, m_strUserPwd);
    record.nodeType = m_usNodeType;
    record.sensorInNum = m_usAlarmInNum;
    record.alarmOutNum = m_usAlarmOutNum;
    return record;
}

const CTableColumns<CDeviceNodeItem>& CDeviceNodeItem::Columns()
{
    using I = CDeviceNodeItem;
    // The numbers 1 to 10 are also the ordinals in CDeviceNodeColBinding's entry table, so a
    // column moved here has to move there too.
    static const CTableColumns<I> columns(
        "T_DEVICE_NODE", MASK_ALL,
        {NumberColumn<&I::m_dwDeviceID>("DEVICE_ID", 1, MASK_DEVICE_ID, false),
         TextColumn<&I::m_strDeviceIP, 64>("DEVICE_IP", 2, MASK_DEVICE_IP),
         NumberColumn<&I::m_usDevicePort>("DEVICE_PORT", 3, MASK_DEVICE_PORT),
         TextColumn<&I::m_strDeviceName, 64>("DEVICE_NAME", 4, MASK_DEVICE_NAME),
         NumberColumn<&I::m_usChannels>("DEVICE_CHANNELS", 5, MASK_DEVICE_CHANNELS),
         TextColumn<&I::m_strUserName, 64>("USER_NAME", 6, MASK_USER_NAME),
         TextColumn<&I::m_strUserPwd, 64>("USER_PWD", 7, MASK_USER_PWD),
         NumberColumn<&I::m_usNodeType>("DEVICE_NODE_TYPE", 8, MASK_DEVICE_NODE_TYPE),
         NumberColumn<&I::m_usAlarmInNum>("ALARM_IN_NUM", 9, MASK_ALARM_IN_NUM),
         NumberColumn<&I::m_usAlarmOutNum>("ALARM_OUT_NUM", 10, MASK_ALARM_OUT_NUM)});
    return columns;
}

CSqlText CDeviceNodeItem::GetMaskConditonString() const
{
    // For example, mask 0x006 selects DEVICE_IP (0x002) and DEVICE_PORT (0x004), and the item's
    // other values play no part.
    return Columns().Where(*this, m_dwMask);
}

CSqlText CDeviceNodeItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
