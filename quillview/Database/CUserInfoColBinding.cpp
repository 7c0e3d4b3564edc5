/*
 * Maps sixteen columns of a user row onto the binding's row buffer and builds a CUserInfoItem from
 * it. The entry numbers equal the positions in CUserInfoItem::Columns(), except that column 13 is
 * received here but has no entry in that list.
 */
#include "CUserInfoColBinding.h"

#include "CFieldText.h"

namespace {
typedef CUserInfoColBinding::Row R;
// The end entry has to stay last: GetADOBindingEntries() hands out a bare pointer without a count.
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adUnsignedInt, R, userID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adUnsignedInt, R, groupID, 1),
    ADO_VARIABLE_LENGTH_ENTRY(3, adVarChar, R, name, 1),
    ADO_VARIABLE_LENGTH_ENTRY(4, adVarChar, R, pwd, 1),
    ADO_FIXED_LENGTH_ENTRY(5, adUnsignedTinyInt, R, userLevel, 1),
    ADO_FIXED_LENGTH_ENTRY(6, adUnsignedTinyInt, R, type, 1),
    ADO_VARIABLE_LENGTH_ENTRY(7, adVarChar, R, mac, 1),
    ADO_VARIABLE_LENGTH_ENTRY(8, adVarChar, R, email, 1),
    ADO_VARIABLE_LENGTH_ENTRY(9, adVarChar, R, tel, 1),
    ADO_VARIABLE_LENGTH_ENTRY(10, adVarChar, R, description, 1),
    ADO_FIXED_LENGTH_ENTRY(11, adUnsignedInt, R, emapServersID, 1),
    ADO_FIXED_LENGTH_ENTRY(12, adUnsignedInt, R, alarmServersID, 1),
    ADO_FIXED_LENGTH_ENTRY(13, adUnsignedInt, R, unnamed, 1),
    ADO_FIXED_LENGTH_ENTRY(14, adUnsignedTinyInt, R, macLimited, 1),
    ADO_FIXED_LENGTH_ENTRY(15, adUnsignedTinyInt, R, rightsCtrlEnable, 1),
    ADO_FIXED_LENGTH_ENTRY(16, adUnsignedTinyInt, R, lockFlag, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CUserInfoColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CUserInfoColBinding::operator CUserInfoItem() const
{
    // The fifteen values go in by position and many neighbours are plain numbers, so two swapped
    // flags would still compile. The item has no member for m_Row.unnamed, and its mask starts as
    // MASK_ALL.
    return CUserInfoItem(m_Row.userID, m_Row.groupID, CFieldText::Read(m_Row.name),
                         CFieldText::Read(m_Row.pwd), m_Row.userLevel, m_Row.type,
                         CFieldText::Read(m_Row.mac), CFieldText::Read(m_Row.email),
                         CFieldText::Read(m_Row.tel),
                         CFieldText::Read(m_Row.description), m_Row.emapServersID,
                         m_Row.alarmServersID, m_Row.macLimited, m_Row.rightsCtrlEnable,
                         m_Row.lockFlag);
}
