/*
 * Maps the four columns of a rights row onto the binding's row buffer and joins the two halves of
 * the right mask into one number.
 */
#include "CUserRightColBinding.h"

namespace {
typedef CUserRightColBinding::Row R;
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, userID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adInteger, R, nodeID, 1),
    ADO_FIXED_LENGTH_ENTRY(3, adInteger, R, lowRight, 1),
    ADO_FIXED_LENGTH_ENTRY(4, adInteger, R, highRight, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CUserRightColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CUserRightColBinding::operator CUserRightItem() const
{
    // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32. High 1
    // and low 5 give 0x100000005.
    return CUserRightItem(m_Row.userID, m_Row.nodeID, 0,
                          (static_cast<tuint64>(m_Row.highRight) << 32) | m_Row.lowRight);
}
