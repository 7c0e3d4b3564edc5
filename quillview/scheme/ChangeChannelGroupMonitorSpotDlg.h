// Chooses the channels of a channel group from the area tree (each channel under its nearest
// area, see DwellChannelTree).
#pragma once

#include "DwellMemberPage.h"

class ChangeChannelGroupMonitorSpotDlg : public DwellMemberPage
{
public:
    explicit ChangeChannelGroupMonitorSpotDlg(QWidget* parent);

protected:
    QSet<unsigned int> FillCandidates(const QSet<unsigned int>& members,
                                      QTreeWidgetItem* rightRoot) override;
};
