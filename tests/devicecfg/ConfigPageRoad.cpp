/*
 * Brings up the singletons the device pages run on and takes them down again, starting with the
 * configuration controller both times. There is no destructor that does this, so the owner has to
 * call Stop itself.
 */
#include "ConfigPageRoad.h"

#include "devicecfg/CAppConfigCtrl.h"
#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CPlayerManager.h"

CConfigPageRoad::CConfigPageRoad(device_test::CPageRig& rig)
    : m_pCtrl(CAppConfigCtrl::GetInstance()), m_dwArea(0)
{
    m_pCtrl->Ready();
    // The manager receives a pointer to a member, so this object must stay alive until Stop has
    // run Quit.
    CPlayerManager::GetInstance()->Initial(0, &m_PlayFactory);
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->SetRetryPeriod(50);
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start();
    m_dwArea = rig.AddArea("Hall");
    rig.Register(DeviceMonitorSpotConfigBaseDlg::MANAGEMENT_PAGE_CMD, "CMDID_CHANGE_AND_DELETE_AREA", nullptr);
}

void CConfigPageRoad::Stop()
{
    m_pCtrl->Stop();
    m_pCtrl->UnReady();
    CAppConfigCtrl::ReleaseInstance();
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->Stop();
    CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
    CPlayerManager::GetInstance()->Quit();
    CSingleton<CPlayerManager>::ReleaseInstance();
}
