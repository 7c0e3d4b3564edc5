// Deletes a dwell scheme; its channel groups stay.
#pragma once

#include "DwellDeletePage.h"

class SchemeDeleteDlg : public DwellDeletePage
{
public:
    explicit SchemeDeleteDlg(QWidget* parent);

protected:
    void AddRelationRemovals(CConfigPack& pack, const CDwellStore::Item& item) override;
};
