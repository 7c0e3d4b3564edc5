#include "CObelControlCommands.h"

#include "Courier.h"

void CObelControlCommands::Register(const unsigned int* deviceTypes, int count)
{
    // The transport's base processor sends the parameter's data and waits for the reply.
    CCmdProcObject reboot(REBOOT, 1);
    CCmdProcObject restore(RESTORE_DEFAULTS, 1);
    for (int i = 0; i < count; ++i) {
        COURIER_RegistCmdProcObject(deviceTypes[i], 1, &reboot);
        COURIER_RegistCmdProcObject(deviceTypes[i], 1, &restore);
    }
}
