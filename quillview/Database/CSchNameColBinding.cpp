/*
 * Maps a T_SCHEDULE_NAME row to a raw buffer by column position, 1 for the id and 2 for the name
 * as in CSchNameItem::Columns(), and converts it to a CSchNameItem.
 */
#include "CSchNameColBinding.h"

#include "CFieldText.h"

namespace {
typedef CSchNameColBinding::Row R;
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, itemID, 1),
    ADO_VARIABLE_LENGTH_ENTRY(2, adVarChar, R, schName, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CSchNameColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CSchNameColBinding::operator CSchNameItem() const
{
    CSchNameItem item;
    item.m_dwItemID = m_Row.itemID;
    item.m_strSchName = CFieldText::Read(m_Row.schName);
    return item;
}
