// The list of dwell schemes, each with its channel groups (name and id).
#pragma once

#include "DwellListPage.h"

class SchemeBodyDlg : public DwellListPage
{
public:
    explicit SchemeBodyDlg(QWidget* parent);

protected:
    void AddMemberRows(QTreeWidgetItem* row, const CDwellStore::Item& item) override;
};
