/*
 * Binds the two columns of a tree link to the row buffer and copies the buffer into an item.
 */
#include "CDisptchTreeColBinding.h"

namespace {
typedef CDisptchTreeColBinding::Row R;
// Position 1 is the parent, as in the item's column list.
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adUnsignedInt, R, parentID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adUnsignedInt, R, childID, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CDisptchTreeColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CDisptchTreeColBinding::operator CDisptchTreeItem() const
{
    CDisptchTreeItem item;
    item.m_dwChildID = m_Row.childID;
    item.m_dwParentID = m_Row.parentID;
    return item;
}
