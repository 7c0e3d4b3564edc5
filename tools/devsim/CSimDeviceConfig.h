// What one simulated device is and how it behaves.
#pragma once

#include "DevSimProtocol.h"

#include <string>

namespace devsim {

struct CSimDeviceConfig {
    // Head kind sent on every connection; sendHead false sends none (devices of other makers).
    int32_t headKind = KIND_DVR;
    bool sendHead = true;
    // Never send the head: a peer that connects and stays silent.
    bool silentHead = false;
    // Report id put into the head (a device that reports itself).
    uint32_t reportID = 0;
    // Magic put into the head (a peer speaking something else).
    uint32_t headMagic = kHeadMagic;

    std::string name = "devsim";
    std::string userName = "admin";
    std::string password = "123456";
    uint32_t wrongPasswordCode = ERR_WRONG_PASSWORD;

    int channels = 4;
    int sensors = 4;
    int alarmOutputs = 1;
    int streams = 2;
    // Replaces the generated reply document when not empty.
    std::string replyDocument;

    // Logins are read but never answered.
    bool silentLogin = false;
    // Connections the device opened itself (automatic report) log in without credentials.
    bool reportLoginWithoutCredentials = true;
};

} // namespace devsim
