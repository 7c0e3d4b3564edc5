/*
 * Binds the three ids of a map row by position and copies them from the row buffer into an item.
 */
#include "CMapInfoColBinding.h"

namespace {
typedef CMapInfoColBinding::Row R;
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, nodeID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adInteger, R, virtualID, 1),
    ADO_FIXED_LENGTH_ENTRY(3, adInteger, R, authServerID, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CMapInfoColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CMapInfoColBinding::operator CMapInfoItem() const
{
    // The item keeps the constructor's MASK_ALL, so as a filter it names all three columns.
    CMapInfoItem item;
    item.m_dwNodeID = m_Row.nodeID;
    item.m_dwVirtualID = m_Row.virtualID;
    item.m_dwAuthServerID = m_Row.authServerID;
    return item;
}
