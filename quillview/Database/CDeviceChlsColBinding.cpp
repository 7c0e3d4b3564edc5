/*
 * Binds the nine channel columns to the row buffer by ordinal and copies a filled buffer into an
 * item. The entry table decides where each column lands, and the conversion reads nothing but that
 * buffer.
 */
#include "CDeviceChlsColBinding.h"

#include "CFieldText.h"

namespace {
typedef CDeviceChlsColBinding::Row R;
// The ordinals follow the numbers in CDeviceChlsItem::Columns(), not its listing order: there the
// name comes fourth but is numbered 5, and the stream count comes fifth but is numbered 4.
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, nodeID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adUnsignedSmallInt, R, chlNumber, 1),
    ADO_FIXED_LENGTH_ENTRY(3, adInteger, R, parentID, 1),
    ADO_FIXED_LENGTH_ENTRY(4, adUnsignedTinyInt, R, streamCount, 1),
    ADO_VARIABLE_LENGTH_ENTRY(5, adVarChar, R, channelName, 1),
    ADO_FIXED_LENGTH_ENTRY(6, adUnsignedTinyInt, R, mainStream, 1),
    ADO_FIXED_LENGTH_ENTRY(7, adUnsignedTinyInt, R, firstSubStream, 1),
    ADO_FIXED_LENGTH_ENTRY(8, adUnsignedTinyInt, R, recStream, 1),
    ADO_FIXED_LENGTH_ENTRY(9, adUnsignedTinyInt, R, mobileStream, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CDeviceChlsColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CDeviceChlsColBinding::operator CDeviceChlsItem() const
{
    // The mask keeps the constructor's MASK_ALL, since no column supplies it.
    CDeviceChlsItem item;
    item.m_dwNodeID = m_Row.nodeID;
    item.m_usChlNumber = m_Row.chlNumber;
    item.m_dwParentID = m_Row.parentID;
    item.m_byStreamCount = m_Row.streamCount;
    item.m_strChannelName = CFieldText::Read(m_Row.channelName);
    item.m_byMainStream = m_Row.mainStream;
    item.m_byFirstSubStream = m_Row.firstSubStream;
    item.m_byRecStream = m_Row.recStream;
    item.m_byMobileStream = m_Row.mobileStream;
    return item;
}
