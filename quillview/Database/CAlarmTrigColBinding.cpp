/*
 * Maps one seven-column alarm trigger row, by column position, into a row buffer through a
 * constant table, and converts the filled buffer to a CAlarmTrigItem.
 */
#include "CAlarmTrigColBinding.h"

namespace {
typedef CAlarmTrigColBinding::Row R;
// The size is 0 for these number columns, so type code and field must agree in width; a column
// inserted in the table shifts the later ordinals.
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adUnsignedInt, R, indexID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adUnsignedInt, R, aduNodeID, 1),
    ADO_FIXED_LENGTH_ENTRY(3, adUnsignedInt, R, nodeID, 1),
    ADO_FIXED_LENGTH_ENTRY(4, adUnsignedTinyInt, R, alarmType, 1),
    ADO_FIXED_LENGTH_ENTRY(5, adUnsignedInt, R, triggerType, 1),
    ADO_FIXED_LENGTH_ENTRY(6, adUnsignedInt, R, triggerInfo1, 1),
    ADO_FIXED_LENGTH_ENTRY(7, adUnsignedInt, R, triggerInfo2, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CAlarmTrigColBinding::GetADOBindingEntries() const
{
    // Offsets are relative to the row buffer, so all binding objects share this one static table.
    return g_entries;
}

// Meaningful only after a row has been read into m_Row; the item is a separate copy, so refilling
// the buffer leaves it unchanged.
CAlarmTrigColBinding::operator CAlarmTrigItem() const
{
    CAlarmTrigItem item;
    item.m_dwIndexID = m_Row.indexID;
    item.m_dwAduNodeID = m_Row.aduNodeID;
    item.m_dwNodeID = m_Row.nodeID;
    item.m_byAlarmType = m_Row.alarmType;
    item.m_dwTriggerType = m_Row.triggerType;
    item.m_dwTriggerInfo1 = m_Row.triggerInfo1;
    item.m_dwTriggerInfo2 = m_Row.triggerInfo2;
    return item;
}
