// The command of the function pane's home page: it brings the function-pane view forward (the
// home page takes no jump parameter) and shows the page.
#pragma once

#include "CExeShortcutCmdObject.h"

class CFuncPageFuncPane : public CExeShortcutCmdObject
{
public:
    bool ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool Show() override;
};
