/*
 * Binds columns 1 to 3 of an area row to a buffer by position and converts that buffer into a
 * CAreaInfoItem, whose mask stays as the constructor set it.
 */
#include "CAreaInfoColBinding.h"

#include "CFieldText.h"

namespace {
typedef CAreaInfoColBinding::Row R;
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, parentNodeID, 0),
    ADO_FIXED_LENGTH_ENTRY(2, adInteger, R, nodeID, 1),
    ADO_VARIABLE_LENGTH_ENTRY(3, adVarChar, R, nodeName, 0),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CAreaInfoColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CAreaInfoColBinding::operator CAreaInfoItem() const
{
    CAreaInfoItem item;
    item.m_dwParentNodeID = m_Row.parentNodeID;
    item.m_dwNodeID = m_Row.nodeID;
    item.m_strNodeName = CFieldText::Read(m_Row.nodeName);
    return item;
}
