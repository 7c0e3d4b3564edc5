/*
 * Offers the channels of the area tree as members of a new group. reloadData() fills the tree and
 * indexes its channel entries by node id, and SetExeParam() uses that index to check the channels
 * the caller passed. The base page reads m_MemberItems and MemberId() on OK, so tree, list and
 * index have to be refilled together.
 */
#include "AddChannelGroupDlg.h"

#include "DwellChannelTree.h"
#include "config/CCfgItem_DWellSolution.h"
#include "widgets/CheckBoxTreeWidget.h"

#include <QTreeWidgetItem>

#include <list>

AddChannelGroupDlg::AddChannelGroupDlg(QWidget* parent)
    : DwellCreatePage(DWELL_ITEM_TYPE_GROUP, "IDCS_ADD_CHANNEL_GROUP",
                      "IDCS_ADD_CHANNEL_GROUP_ILLUSTRATE", "IDCS_GROUP_NAME", parent)
{
}

bool AddChannelGroupDlg::SetExeParam(unsigned int value, _tagFunc_Page_Jump_Param param)
{
    DwellCreatePage::SetExeParam(value, param);
    // Reset() rebuilds the tree through reloadData(), so it must come before the look-ups below;
    // run later, it would discard the checks.
    Reset();
    // dwCallerValue carries the address of a list of node ids. The list must live until this call
    // ends; no pointer to it is kept.
    const auto* channels = reinterpret_cast<const std::list<unsigned int>*>(param.dwCallerValue);
    if (channels != nullptr && param.dwReplay == 0) {
        // An id that has no entry in the tree is skipped.
        for (unsigned int id : *channels)
            if (QTreeWidgetItem* entry = GetTreeItemByItemData(id))
                entry->setData(0, Qt::CheckStateRole, Qt::Checked);
        m_pTree->expandAll();
    }
    return true;
}

void AddChannelGroupDlg::reloadData()
{
    // The list and the index point to entries the tree owns, so both are emptied before clear()
    // deletes those entries.
    m_MemberItems.clear();
    m_ChannelEntries.clear();
    m_pTree->clear();
    const DwellChannelTree::Fill fill = DwellChannelTree::Build();
    m_MemberItems = fill.channels;
    for (QTreeWidgetItem* entry : fill.channels)
        m_ChannelEntries.insert(entry->data(0, DwellChannelTree::IdRole).toUInt(), entry);
    m_pTree->addTopLevelItems(fill.roots);
    m_pTree->resizeToContents();
}

QTreeWidgetItem* AddChannelGroupDlg::GetTreeItemByItemData(const unsigned int& id) const
{
    return m_ChannelEntries.value(id);
}

unsigned int AddChannelGroupDlg::MemberId(const QTreeWidgetItem* item) const
{
    return item->data(0, DwellChannelTree::IdRole).toUInt();
}
