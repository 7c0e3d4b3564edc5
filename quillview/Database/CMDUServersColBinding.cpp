/*
 * Ties the eight columns of a transfer server row to the row buffer and builds an item from a
 * filled buffer. Texts are taken out through CFieldText, which stops at the end of the field if it
 * finds no zero.
 */
#include "CMDUServersColBinding.h"

#include "CFieldText.h"

namespace {
typedef CMDUServersColBinding::Row R;
// Positions must match those in CMDUServersItem::Columns().
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, nodeID, 1),
    ADO_VARIABLE_LENGTH_ENTRY(2, adVarChar, R, nodeName, 1),
    ADO_VARIABLE_LENGTH_ENTRY(3, adVarChar, R, password, 1),
    ADO_FIXED_LENGTH_ENTRY(4, adUnsignedSmallInt, R, nodeType, 1),
    ADO_VARIABLE_LENGTH_ENTRY(5, adVarChar, R, userName, 1),
    ADO_VARIABLE_LENGTH_ENTRY(6, adVarChar, R, nodeIP, 1),
    ADO_FIXED_LENGTH_ENTRY(7, adUnsignedSmallInt, R, nodePort, 1),
    ADO_FIXED_LENGTH_ENTRY(8, adInteger, R, reserved, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CMDUServersColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CMDUServersColBinding::operator CMDUServersItem() const
{
    // A new item starts with MASK_ALL, which the conversion leaves set.
    CMDUServersItem item;
    item.m_dwNodeID = m_Row.nodeID;
    item.m_strNodeName = CFieldText::Read(m_Row.nodeName);
    item.m_strPassword = CFieldText::Read(m_Row.password);
    item.m_usNodeType = m_Row.nodeType;
    item.m_strUserName = CFieldText::Read(m_Row.userName);
    item.m_usNodePort = m_Row.nodePort;
    item.m_dwReserved = m_Row.reserved;
    return item;
}
