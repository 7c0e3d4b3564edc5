// Chooses the channel groups of a dwell scheme (every group under one "all groups" entry).
#pragma once

#include "DwellMemberPage.h"

class SchemeModifGroupDlg : public DwellMemberPage
{
public:
    explicit SchemeModifGroupDlg(QWidget* parent);

protected:
    QSet<unsigned int> FillCandidates(const QSet<unsigned int>& members,
                                      QTreeWidgetItem* rightRoot) override;
};
