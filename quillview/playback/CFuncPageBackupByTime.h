// The command of the backup-by-time panel: it shows and hides the process-wide panel itself,
// whichever view is in front; its registration names no view (view id and group 0). A panel
// already shown, minimised included, comes to the top restored and takes the keyboard, where it
// stands.
#pragma once

#include "funcpage/CExeShortcutCmdObject.h"

class CFuncPageBackupByTime : public CExeShortcutCmdObject
{
public:
    bool ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool Show() override;
    bool Hide() override;
};
