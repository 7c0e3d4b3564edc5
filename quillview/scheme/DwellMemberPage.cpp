/*
 * Loads an item's members into a pair of exchange trees and turns the result into relation
 * records. SetExeParam empties both sides and has FillCandidates build them, remembering in
 * m_Offered which ids were made. slot_Enter reads the item again and packs removals first, then
 * additions, for CDwellStore::Submit.
 */
#include "DwellMemberPage.h"

#include "DwellChannelTree.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluPushButton.h"

#include <CConfigPack.h>
#include <Lexa.h>

#include <QIcon>
#include <QTreeWidgetItem>

DwellMemberPage::DwellMemberPage(int type, const char* title, const char* subtitle,
                                 const char* rootIcon, QWidget* parent)
    : TreeItemExchangeBaseDlg(parent), m_nType(type), m_pTitle(title), m_pRootIcon(rootIcon),
      m_dwItemID(0)
{
    setMainTitle(LANGUAGE_SRC_GetResourceString(title));
    setChildTitle(LANGUAGE_SRC_GetResourceString(subtitle));
}

bool DwellMemberPage::SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param)
{
    TreeItemExchangeBaseDlg::SetExeParam(id, param);
    m_dwItemID = id;
    m_pLeftTree->clear();
    m_pRightTree->clear();
    // clear() has just deleted the tree rows, so the lists that point to them must be emptied
    // before anything uses them. Doing this before the lookup leaves an empty page when the item
    // is not found.
    m_LeftItems.clear();
    m_RightItems.clear();
    m_LeftParents.clear();
    m_RightParents.clear();
    m_Offered.clear();
    m_pMoveLeftBtn->setEnabled(false);
    m_pMoveRightBtn->setEnabled(false);
    CDwellStore::Item item;
    if (!CDwellStore::Find(m_nType, id, item))
        return true;
    setMainTitle(LANGUAGE_SRC_GetResourceString(m_pTitle).arg(item.m_strItemName));
    QTreeWidgetItem* root = DwellChannelTree::NewEntry(item.m_strItemName,
                                                       QIcon(QLatin1String(m_pRootIcon)), id);
    m_RightParents << root;
    const QSet<unsigned int> members(item.m_ItemList.begin(), item.m_ItemList.end());
    m_Offered = FillCandidates(members, root);
    m_pRightTree->addTopLevelItem(root);
    m_pLeftTree->resizeToContents();
    m_pRightTree->resizeToContents();
    return true;
}

void DwellMemberPage::slot_Enter()
{
    CDwellStore::Item item;
    if (!CDwellStore::Find(m_nType, m_dwItemID, item)) {
        TreeItemExchangeBaseDlg::slot_Enter();
        return;
    }
    CConfigPack pack;
    // Only ids in m_Offered are removed; the rest have no row to be added back from. With members
    // 3, 9, 5, where 9 was not offered, and 5, 7 on the right, the pack deletes 3 and 5, then adds
    // 5 and 7, and 9 is untouched. Deleting 5 before adding it again lets it take its new place.
    for (unsigned int member : item.m_ItemList)
        if (m_Offered.contains(member))
            CDwellStore::AddRelateBlock(pack, m_dwItemID, member,
                                        CONFIGPACK_STRUCT::OPERATOR_DELETE);
    for (const QTreeWidgetItem* entry : m_RightItems)
        CDwellStore::AddRelateBlock(pack, m_dwItemID,
                                    entry->data(0, DwellChannelTree::IdRole).toUInt(),
                                    CONFIGPACK_STRUCT::OPERATOR_ADD);
    CDwellStore::Submit(pack, *this);
}
