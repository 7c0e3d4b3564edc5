#include "CFuncPageBackupByTime.h"

#include "PBBackupByTime.h"

#include "CSingleton.h"

bool CFuncPageBackupByTime::ExecutCmd(unsigned int, _tagFunc_Page_Jump_Param)
{
    CSingleton<PBBackupByTime>::GetInstance()->setVisible(true);
    return true;
}

bool CFuncPageBackupByTime::Show()
{
    CSingleton<PBBackupByTime>::GetInstance()->setVisible(true);
    return true;
}

bool CFuncPageBackupByTime::Hide()
{
    CSingleton<PBBackupByTime>::GetInstance()->setVisible(false);
    return true;
}
