/*
 * Binds the ten device columns to the row buffer by ordinal and copies a filled buffer into an
 * item. The entry table and the conversion meet only in the Row fields, so a new column needs an
 * entry, a Row field and a copy line.
 */
#include "CDeviceNodeColBinding.h"

#include "CFieldText.h"

namespace {
// The entry macros need the row type by name to locate its fields.
typedef CDeviceNodeColBinding::Row R;
// The alarm counts are read in 16 bits, as the record carries them.
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adUnsignedInt, R, deviceID, 1),
    ADO_VARIABLE_LENGTH_ENTRY(2, adVarChar, R, deviceIP, 1),
    ADO_FIXED_LENGTH_ENTRY(3, adUnsignedSmallInt, R, devicePort, 1),
    ADO_VARIABLE_LENGTH_ENTRY(4, adVarChar, R, deviceName, 1),
    ADO_FIXED_LENGTH_ENTRY(5, adUnsignedSmallInt, R, channels, 1),
    ADO_VARIABLE_LENGTH_ENTRY(6, adVarChar, R, userName, 1),
    ADO_VARIABLE_LENGTH_ENTRY(7, adVarChar, R, userPwd, 1),
    ADO_FIXED_LENGTH_ENTRY(8, adUnsignedSmallInt, R, nodeType, 1),
    ADO_FIXED_LENGTH_ENTRY(9, adUnsignedSmallInt, R, alarmIn, 1),
    ADO_FIXED_LENGTH_ENTRY(10, adUnsignedSmallInt, R, alarmOut, 1),
    ADO_END_ENTRY(),
};
} // namespace

// The table is constant and shared by all bindings; it describes positions within a Row, not one
// particular buffer.
const ADO_BINDING_ENTRY* CDeviceNodeColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CDeviceNodeColBinding::operator CDeviceNodeItem() const
{
    // Starts with MASK_ALL from the constructor; narrow the mask before using a read item as a
    // filter on fewer columns.
    CDeviceNodeItem item;
    item.m_dwDeviceID = m_Row.deviceID;
    item.m_strDeviceIP = CFieldText::Read(m_Row.deviceIP);
    item.m_usDevicePort = m_Row.devicePort;
    item.m_strDeviceName = CFieldText::Read(m_Row.deviceName);
    item.m_usChannels = m_Row.channels;
    item.m_strUserName = CFieldText::Read(m_Row.userName);
    item.m_strUserPwd = CFieldText::Read(m_Row.userPwd);
    item.m_usNodeType = m_Row.nodeType;
    item.m_usAlarmInNum = m_Row.alarmIn;
    item.m_usAlarmOutNum = m_Row.alarmOut;
    return item;
}
