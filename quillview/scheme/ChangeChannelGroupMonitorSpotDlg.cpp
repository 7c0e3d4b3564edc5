/*
 * Fills both trees of the member page in one call to DwellChannelTree::Build(), which puts current
 * members under rightRoot and leaves the other channels in their areas.
 */
#include "ChangeChannelGroupMonitorSpotDlg.h"

#include "skin/SkinPictures.h"
#include "DwellChannelTree.h"
#include "widgets/CheckBoxTreeWidget.h"

ChangeChannelGroupMonitorSpotDlg::ChangeChannelGroupMonitorSpotDlg(QWidget* parent)
    : DwellMemberPage(DWELL_ITEM_TYPE_GROUP, "IDCS_GROUP_MP_S", "IDCS_GROUP_MP_ILLUSTRATE",
                      SkinPicture::group, parent)
{
}

QSet<unsigned int> ChangeChannelGroupMonitorSpotDlg::FillCandidates(
    const QSet<unsigned int>& members, QTreeWidgetItem* rightRoot)
{
    const DwellChannelTree::Fill fill = DwellChannelTree::Build(members, rightRoot);
    m_LeftParents = fill.areas;
    m_LeftItems = fill.channels;
    m_RightItems = fill.chosen;
    // Build() returns the roots detached; adding them here gives the left tree ownership of them.
    m_pLeftTree->addTopLevelItems(fill.roots);
    return fill.offered;
}
