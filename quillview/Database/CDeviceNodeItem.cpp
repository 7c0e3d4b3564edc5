#include "CDeviceNodeItem.h"

#include "CFieldText.h"

#include <cstring>

CDeviceNodeItem::CDeviceNodeItem()
    : m_dwDeviceID(0), m_usDevicePort(0), m_usChannels(0), m_usNodeType(0), m_usAlarmInNum(0),
      m_usAlarmOutNum(0), m_dwMask(MASK_ALL)
{
}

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

CSqlText CDeviceNodeItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwDeviceID), ip = CSqlText::Text(m_strDeviceIP),
                   port = CSqlText::Number(m_usDevicePort), name = CSqlText::Text(m_strDeviceName),
                   channels = CSqlText::Number(m_usChannels), user = CSqlText::Text(m_strUserName),
                   pwd = CSqlText::Text(m_strUserPwd), type = CSqlText::Number(m_usNodeType),
                   in = CSqlText::Number(m_usAlarmInNum), out = CSqlText::Number(m_usAlarmOutNum);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL,
        " DEVICE_ID=? AND DEVICE_IP=? AND DEVICE_PORT=? AND DEVICE_NAME=? AND "
        "DEVICE_CHANNELS=? AND USER_NAME=? AND USER_PWD=? AND DEVICE_NODE_TYPE=? AND "
        "ALARM_IN_NUM=? AND ALARM_OUT_NUM=? ",
        {id, ip, port, name, channels, user, pwd, type, in, out},
        {{MASK_DEVICE_ID, " AND DEVICE_ID=?  ", id},
         {MASK_DEVICE_IP, " AND DEVICE_IP=?  ", ip},
         {MASK_DEVICE_PORT, " AND DEVICE_PORT=?  ", port},
         {MASK_DEVICE_NAME, " AND DEVICE_NAME=?  ", name},
         {MASK_DEVICE_CHANNELS, " AND DEVICE_CHANNELS=?  ", channels},
         {MASK_USER_NAME, " AND USER_NAME=?  ", user},
         {MASK_USER_PWD, " AND USER_PWD=?  ", pwd},
         {MASK_DEVICE_NODE_TYPE, " AND DEVICE_NODE_TYPE=?  ", type},
         {MASK_ALARM_IN_NUM, " AND ALARM_IN_NUM=?  ", in},
         {MASK_ALARM_OUT_NUM, " AND ALARM_OUT_NUM=?  ", out}});
}

CSqlText CDeviceNodeItem::GetMaskUpdateString() const
{
    const QVariant ip = CSqlText::Text(m_strDeviceIP), port = CSqlText::Number(m_usDevicePort),
                   name = CSqlText::Text(m_strDeviceName),
                   channels = CSqlText::Number(m_usChannels), user = CSqlText::Text(m_strUserName),
                   pwd = CSqlText::Text(m_strUserPwd), type = CSqlText::Number(m_usNodeType),
                   in = CSqlText::Number(m_usAlarmInNum), out = CSqlText::Number(m_usAlarmOutNum);
    return CSqlText::BuildSet(
        m_dwMask, MASK_ALL, " SET  ",
        " DEVICE_IP=?, DEVICE_PORT=?, DEVICE_NAME=?, DEVICE_CHANNELS=?, USER_NAME=?, "
        "USER_PWD=?, DEVICE_NODE_TYPE=?, ALARM_IN_NUM=?, ALARM_OUT_NUM=? ",
        {ip, port, name, channels, user, pwd, type, in, out},
        {{MASK_DEVICE_IP, " DEVICE_IP=?, ", ip},
         {MASK_DEVICE_PORT, " DEVICE_PORT=?, ", port},
         {MASK_DEVICE_NAME, " DEVICE_NAME=?, ", name},
         {MASK_DEVICE_CHANNELS, " DEVICE_CHANNELS=?, ", channels},
         {MASK_USER_NAME, " USER_NAME=?, ", user},
         {MASK_USER_PWD, " USER_PWD=?, ", pwd},
         {MASK_DEVICE_NODE_TYPE, " DEVICE_NODE_TYPE=?, ", type},
         {MASK_ALARM_IN_NUM, " ALARM_IN_NUM=?, ", in},
         {MASK_ALARM_OUT_NUM, " ALARM_OUT_NUM=?, ", out}},
        "修改记录内容不能为空!", "Database/TableItem");
}
