/*
 * Wraps a checkable area and channel tree and answers questions about its check marks. The queries
 * read the tree's live items, so no separate copy of the selection has to be kept in step.
 */
#include "LogChannelDlg.h"

#include "device/AreaChannelTree.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"

#include <QTreeWidgetItemIterator>

LogChannelDlg::LogChannelDlg(QWidget* parent)
    : QWidget(parent)
    , m_pTree(new AreaChannelTree(this, true, false))
{
    m_pTree->setNewItemCheckState(Qt::Checked);
    m_pTree->setProperty("treeFrame", false);
}

QTreeWidgetItem* LogChannelDlg::GetTreeItemByItemData(const unsigned int& nodeID) const
{
    return m_pTree->GetTreeItemByNodeID(nodeID);
}

bool LogChannelDlg::IsNodeSelected(unsigned int nodeID) const
{
    // An id without an entry in the tree counts as not selected.
    const QTreeWidgetItem* item = m_pTree->GetTreeItemByNodeID(nodeID);
    return item != nullptr && item->checkState(0) == Qt::Checked;
}

bool LogChannelDlg::HasMonitorSpotSelected() const
{
    for (QTreeWidgetItemIterator it(m_pTree, QTreeWidgetItemIterator::Checked); *it; ++it) {
        // Checked areas come through the iterator too, so each id is looked up and its node type
        // tested; ids without a node are skipped, and the first channel ends the search.
        COneNodeIterator node(AreaChannelTree::itemNodeID(*it));
        if (!node.HasNext())
            continue;
        const CLocalNode* found = node.GetNext();
        if (found != nullptr && CTypeCheck::IsChannel_s(found->GetNodeType()))
            return true;
    }
    return false;
}

void LogChannelDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pTree->setGeometry(rect());
}
