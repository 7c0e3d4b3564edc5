// Deletes a channel group: it leaves every scheme that lists it (the schemes stay, also when
// left empty), then its channels leave it.
#pragma once

#include "DwellDeletePage.h"

class DeleteChannelGroupDlg : public DwellDeletePage
{
public:
    explicit DeleteChannelGroupDlg(QWidget* parent);

protected:
    void AddRelationRemovals(CConfigPack& pack, const CDwellStore::Item& item) override;
};
