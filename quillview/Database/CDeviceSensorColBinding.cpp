/*
 * Binds the five sensor columns to the row buffer by ordinal and copies a filled buffer into an
 * item.
 */
#include "CDeviceSensorColBinding.h"

#include "CFieldText.h"

namespace {
typedef CDeviceSensorColBinding::Row R;
// The ordinals, not the order of these lines, decide which selected column fills a field; the end
// entry closes the list.
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, nodeID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adUnsignedSmallInt, R, sensorNumber, 1),
    ADO_FIXED_LENGTH_ENTRY(3, adInteger, R, devID, 1),
    ADO_FIXED_LENGTH_ENTRY(4, adUnsignedTinyInt, R, enable, 1),
    ADO_VARIABLE_LENGTH_ENTRY(5, adVarChar, R, sensorName, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CDeviceSensorColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CDeviceSensorColBinding::operator CDeviceSensorItem() const
{
    // Only the five column values are set here; anything else in the item stays as its constructor
    // left it.
    CDeviceSensorItem item;
    item.m_dwNodeID = m_Row.nodeID;
    item.m_usSensorNumber = m_Row.sensorNumber;
    item.m_dwDevID = m_Row.devID;
    item.m_byEnable = m_Row.enable;
    item.m_strSensorName = CFieldText::Read(m_Row.sensorName);
    return item;
}
