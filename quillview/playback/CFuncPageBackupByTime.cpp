#include "CFuncPageBackupByTime.h"

#include "PBBackupByTime.h"

#include "CSingleton.h"

namespace {

// Shows the panel, which takes the keyboard as it opens. One already shown, perhaps under another
// window or minimised, comes to the top and takes the keyboard where it stands (minimised, it has
// lost its rows, as it does when hidden).
void ShowBackupPanel()
{
    PBBackupByTime* panel = CSingleton<PBBackupByTime>::GetInstance();
    if (!panel->isVisible()) {
        panel->setVisible(true);
        return;
    }
    // A minimised window is not mapped: its activation would wait for a restore that never comes.
    if (panel->isMinimized())
        panel->setWindowState(panel->windowState() & ~Qt::WindowMinimized);
    panel->raise();
    panel->activateWindow();
}

} // namespace

bool CFuncPageBackupByTime::ExecutCmd(unsigned int, _tagFunc_Page_Jump_Param)
{
    ShowBackupPanel();
    return true;
}

bool CFuncPageBackupByTime::Show()
{
    ShowBackupPanel();
    return true;
}

bool CFuncPageBackupByTime::Hide()
{
    CSingleton<PBBackupByTime>::GetInstance()->setVisible(false);
    return true;
}
