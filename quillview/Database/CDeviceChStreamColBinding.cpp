/*
 * Ties the two selected columns to the row buffer by ordinal and turns a filled buffer into an
 * item.
 */
#include "CDeviceChStreamColBinding.h"

#include "CFieldText.h"

namespace {
typedef CDeviceChStreamColBinding::Row R;
// Ordinals 1 and 2 have to match the column numbers given in CDeviceChStreamItem::Columns().
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, channelID, 1),
    ADO_VARIABLE_LENGTH_ENTRY(2, adVarChar, R, streamInfo, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CDeviceChStreamColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CDeviceChStreamColBinding::operator CDeviceChStreamItem() const
{
    CDeviceChStreamItem item;
    item.m_dwChannelID = m_Row.channelID;
    item.m_strStreamInfo = CFieldText::Read(m_Row.streamInfo);
    return item;
}
