// Creates a dwell scheme from channel groups (every group under one "all groups" entry). The
// page resets each time it is shown.
#pragma once

#include "DwellCreatePage.h"

class AddSchemeDlg : public DwellCreatePage
{
public:
    explicit AddSchemeDlg(QWidget* parent);

    void reloadData() override;

protected:
    unsigned int MemberId(const QTreeWidgetItem* item) const override;
    void showEvent(QShowEvent* event) override;
};
