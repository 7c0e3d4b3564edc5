/*
 * Offers the channel groups as checkable entries under one root, from which the base page creates
 * a scheme. Each show runs Reset(), which calls reloadData() to read the groups anew; on OK the
 * base page asks MemberId() for the id of each checked entry.
 */
#include "AddSchemeDlg.h"

#include "skin/SkinPictures.h"
#include "CDwellStore.h"
#include "DwellChannelTree.h"
#include "widgets/CheckBoxTreeWidget.h"

#include <Lexa.h>

#include <QIcon>
#include <QTreeWidgetItem>

AddSchemeDlg::AddSchemeDlg(QWidget* parent)
    : DwellCreatePage(DWELL_ITEM_TYPE_SOLUTION, "IDCS_ADD_SCHEME", "IDCS_ADD_SCHEME_ILLUSTRATE",
                      "IDCS_SCHEME_NAME", parent)
{
}

void AddSchemeDlg::reloadData()
{
    m_MemberItems.clear();
    m_pTree->clear();
    const QIcon icon(SkinPicture::group);
    // The root carries id 0 and stays out of m_MemberItems, so its own check mark never becomes a
    // relation.
    QTreeWidgetItem* all =
        DwellChannelTree::NewEntry(LANGUAGE_SRC_GetResourceString("IDCS_ALL_GROUP"), icon, 0);
    for (const CDwellStore::Item& group : CDwellStore::All(DWELL_ITEM_TYPE_GROUP)) {
        QTreeWidgetItem* entry =
            DwellChannelTree::NewEntry(group.m_strItemName, icon, group.m_dwItemID);
        // MemberId() reads this role; NewEntry() has stored the same id under IdRole.
        entry->setData(0, Qt::UserRole, group.m_dwItemID);
        all->addChild(entry);
        m_MemberItems << entry;
    }
    m_pTree->addTopLevelItem(all);
    m_pTree->resizeToContents();
}

unsigned int AddSchemeDlg::MemberId(const QTreeWidgetItem* item) const
{
    return item->data(0, Qt::UserRole).toUInt();
}

void AddSchemeDlg::showEvent(QShowEvent* event)
{
    DwellCreatePage::showEvent(event);
    Reset();
}
