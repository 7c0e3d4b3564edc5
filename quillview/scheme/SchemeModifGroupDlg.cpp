/*
 * Fills the two sides of the member page with all stored groups: those in the scheme go to the
 * right, the rest to the left.
 */
#include "SchemeModifGroupDlg.h"

#include "skin/SkinPictures.h"
#include "DwellChannelTree.h"
#include "widgets/CheckBoxTreeWidget.h"

#include <Lexa.h>

#include <QIcon>
#include <QTreeWidgetItem>

SchemeModifGroupDlg::SchemeModifGroupDlg(QWidget* parent)
    : DwellMemberPage(DWELL_ITEM_TYPE_SOLUTION, "IDCS_CHANGE_SCHEME_GROUP_S",
                      "IDCS_CHANGE_SCHEME_GROUP_ILLUSTRATE", SkinPicture::scheme, parent)
{
}

// Returns the ids of the groups on both sides. A member id whose group is no longer stored gets no
// entry and isn't in the returned set.
QSet<unsigned int> SchemeModifGroupDlg::FillCandidates(const QSet<unsigned int>& members,
                                                       QTreeWidgetItem* rightRoot)
{
    QSet<unsigned int> offered;
    const QIcon icon(SkinPicture::group);
    QTreeWidgetItem* all =
        DwellChannelTree::NewEntry(LANGUAGE_SRC_GetResourceString("IDCS_ALL_GROUP"), icon, 0);
    m_LeftParents << all;
    for (const CDwellStore::Item& group : CDwellStore::All(DWELL_ITEM_TYPE_GROUP)) {
        QTreeWidgetItem* entry =
            DwellChannelTree::NewEntry(group.m_strItemName, icon, group.m_dwItemID);
        // 0 is the id given to the "all groups" entry above, and is set on both sides alike.
        entry->setData(0, DwellChannelTree::ReturnRole, 0u);
        offered.insert(group.m_dwItemID);
        if (members.contains(group.m_dwItemID)) {
            rightRoot->addChild(entry);
            m_RightItems << entry;
        } else {
            all->addChild(entry);
            m_LeftItems << entry;
        }
    }
    m_pLeftTree->addTopLevelItem(all);
    return offered;
}
