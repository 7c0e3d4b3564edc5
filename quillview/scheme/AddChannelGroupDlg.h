// Creates a channel group from channels of the area tree. The page resets each time it is
// opened by command; opened from the live view it comes with the cells' channels checked.
#pragma once

#include "DwellCreatePage.h"

#include <QHash>

class AddChannelGroupDlg : public DwellCreatePage
{
public:
    explicit AddChannelGroupDlg(QWidget* parent);

    bool SetExeParam(unsigned int value, _tagFunc_Page_Jump_Param param) override;
    void reloadData() override;

    // The channel entry of that node id; null when the channel is not offered.
    QTreeWidgetItem* GetTreeItemByItemData(const unsigned int& id) const;

protected:
    unsigned int MemberId(const QTreeWidgetItem* item) const override;

private:
    QHash<unsigned int, QTreeWidgetItem*> m_ChannelEntries;
};
