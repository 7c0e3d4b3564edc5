// One device found by the LAN search, as the search dialog keeps and hands it out.
#pragma once

#include <QMetaType>
#include <QString>

struct _DEVICE_ONLIVE_INFO_
{
    QString strMac;      // six lower-case hex pairs joined by ':'; names the device in the list
    QString strIP;
    QString strMask;
    QString strVersion;
    unsigned int dwNodeType = 0; // device type code (258 DVR, 259 IP camera, 260, 265)
    unsigned int dwPort = 0;     // data port
    int nStatus = 0;             // last notice: 1 found, 2 gone, 3 changed
};

Q_DECLARE_METATYPE(_DEVICE_ONLIVE_INFO_)
