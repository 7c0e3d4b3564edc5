// The list of channel groups, each with its channels (the area that holds the channel, empty
// when none does, and the channel's full name).
#pragma once

#include "DwellListPage.h"

class ChannelGroupBodyDlg : public DwellListPage
{
public:
    explicit ChannelGroupBodyDlg(QWidget* parent);

protected:
    void AddMemberRows(QTreeWidgetItem* row, const CDwellStore::Item& item) override;
};
