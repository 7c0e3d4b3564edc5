// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHNAGE_CAMERA_SCHEME_GROUP, shown as a plain page of its base.
#pragma once

#include "funcpage/TreeItemExchangeBaseDlg.h"

#include "Lexa.h"

class SchemeModifGroupDlg : public TreeItemExchangeBaseDlg
{
public:
    explicit SchemeModifGroupDlg(QWidget* parent) : TreeItemExchangeBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_SCHEME_GROUP"));
    }
};
