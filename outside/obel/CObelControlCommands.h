// The device-control commands a family library serves itself: reboot (0x908) and restore of
// the factory defaults (0x909) go to the device with the request's data as it is and no task
// extension. Registered with the transport for the family's device types when the library
// starts; the transport forgets them when it quits.
#pragma once

class CObelControlCommands
{
public:
    static const unsigned int REBOOT = 0x908;
    static const unsigned int RESTORE_DEFAULTS = 0x909;

    static void Register(const unsigned int* deviceTypes, int count);
};
