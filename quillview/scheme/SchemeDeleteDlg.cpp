/*
 * Deletes one scheme through DwellDeletePage and adds the removal of its links to groups.
 */
#include "SchemeDeleteDlg.h"

SchemeDeleteDlg::SchemeDeleteDlg(QWidget* parent)
    : DwellDeletePage(DWELL_ITEM_TYPE_SOLUTION, "IDCS_DELETE_SCHEME_S",
                      "IDCS_DELETE_SCHEME_ILLUSTRATE", parent)
{
}

void SchemeDeleteDlg::AddRelationRemovals(CConfigPack& pack, const CDwellStore::Item& item)
{
    // One delete record per member group; an empty scheme adds none.
    for (unsigned int groupId : item.m_ItemList)
        CDwellStore::AddRelateBlock(pack, item.m_dwItemID, groupId,
                                    CONFIGPACK_STRUCT::OPERATOR_DELETE);
}
