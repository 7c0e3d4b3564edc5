/*
 * Ties the six columns of T_OTHER_SERVERS to the row buffer and copies a filled buffer into an
 * item.
 */
#include "COtherServersColBinding.h"

#include "CFieldText.h"

namespace {
typedef COtherServersColBinding::Row R;
// Each entry pairs a column position with a Row member, and ADO_END_ENTRY closes the list, so new
// entries go before it.
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, serverID, 1),
    ADO_VARIABLE_LENGTH_ENTRY(2, adVarChar, R, name, 1),
    ADO_VARIABLE_LENGTH_ENTRY(3, adVarChar, R, password, 1),
    ADO_FIXED_LENGTH_ENTRY(4, adUnsignedSmallInt, R, nodeType, 1),
    ADO_FIXED_LENGTH_ENTRY(5, adInteger, R, authServerID, 1),
    ADO_FIXED_LENGTH_ENTRY(6, adInteger, R, reserved, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* COtherServersColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

COtherServersColBinding::operator COtherServersItem() const
{
    COtherServersItem item;
    item.m_dwServerID = m_Row.serverID;
    // Read stops at the field's end when the text fills it without a zero.
    item.m_strName = CFieldText::Read(m_Row.name);
    item.m_strPassword = CFieldText::Read(m_Row.password);
    item.m_usNodeType = m_Row.nodeType;
    item.m_dwAuthServerID = m_Row.authServerID;
    item.m_dwReserved = m_Row.reserved;
    return item;
}
