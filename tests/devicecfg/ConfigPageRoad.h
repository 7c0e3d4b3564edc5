// What the page suites of this folder set up around the device page rig: the configuration
// controller ready, the player manager and the live stream controller running (the channel
// pages' preview), an area for the devices, and the area management page the channel pages
// return to.
#pragma once

#include "../device/DevicePageRig.h"

#include "playback/CStreamCtrlConcreteFactory.h"

class CAppConfigCtrl;

class CConfigPageRoad
{
public:
    explicit CConfigPageRoad(device_test::CPageRig& rig);
    CConfigPageRoad(const CConfigPageRoad&) = delete;
    CConfigPageRoad& operator=(const CConfigPageRoad&) = delete;

    // Stops and releases what the constructor started; the pages must be gone before.
    void Stop();

    CAppConfigCtrl* Ctrl() const { return m_pCtrl; }
    unsigned int Area() const { return m_dwArea; }

private:
    CStreamCtrlConcreteFactory m_PlayFactory;
    CAppConfigCtrl* m_pCtrl;
    unsigned int m_dwArea;
};
