/*
 * Ties the five columns of a storage server row to the row buffer and copies a filled buffer into
 * an item.
 */
#include "CMSUServersColBinding.h"

#include "CFieldText.h"

namespace {
typedef CMSUServersColBinding::Row R;
// Positions follow CMSUServersItem::Columns(); a column moved there must move here too, or values
// land in the wrong member.
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, storageID, 1),
    ADO_VARIABLE_LENGTH_ENTRY(2, adVarChar, R, name, 1),
    ADO_VARIABLE_LENGTH_ENTRY(3, adVarChar, R, password, 1),
    ADO_FIXED_LENGTH_ENTRY(4, adInteger, R, pbDispServID, 1),
    ADO_FIXED_LENGTH_ENTRY(5, adInteger, R, authNodeID, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CMSUServersColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CMSUServersColBinding::operator CMSUServersItem() const
{
    CMSUServersItem item;
    item.m_dwStorageID = m_Row.storageID;
    item.m_strName = CFieldText::Read(m_Row.name);
    item.m_strPassword = CFieldText::Read(m_Row.password);
    item.m_dwPbDispServID = m_Row.pbDispServID;
    item.m_dwAuthNodeID = m_Row.authNodeID;
    return item;
}
