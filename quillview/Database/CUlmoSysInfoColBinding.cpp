/*
 * Maps the five columns of a version row onto the binding's row buffer and turns a filled buffer
 * into an item. The entry numbers equal the positions in CUlmoSysInfoItem::Columns(), so a column
 * that moves has to change in both places.
 */
#include "CUlmoSysInfoColBinding.h"

#include "CFieldText.h"

namespace {
typedef CUlmoSysInfoColBinding::Row R;
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adUnsignedInt, R, highVersion, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adUnsignedInt, R, lowVersion, 1),
    ADO_VARIABLE_LENGTH_ENTRY(3, adVarChar, R, databaseDate, 1),
    ADO_VARIABLE_LENGTH_ENTRY(4, adVarChar, R, description, 1),
    ADO_VARIABLE_LENGTH_ENTRY(5, adVarChar, R, identification, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CUlmoSysInfoColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CUlmoSysInfoColBinding::operator CUlmoSysInfoItem() const
{
    // The constructor leaves the mask at MASK_ALL, so a converted row used as a filter compares
    // all five columns.
    CUlmoSysInfoItem item;
    item.m_dwHighVersion = m_Row.highVersion;
    item.m_dwLowVersion = m_Row.lowVersion;
    item.m_strDatabaseDate = CFieldText::Read(m_Row.databaseDate);
    item.m_strDescription = CFieldText::Read(m_Row.description);
    item.m_strIdentification = CFieldText::Read(m_Row.identification);
    return item;
}
